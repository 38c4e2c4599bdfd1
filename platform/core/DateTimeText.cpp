/*
 * Turns a count of UTC seconds into local time text.
 */
#include "DateTimeText.h"

#include <QDateTime>

namespace core {

QString dateTimeText(int64_t secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace core

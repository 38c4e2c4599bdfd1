#include "TextOrder.h"

namespace ui {

int compareText(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0)
        return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString foldKey(const QString& key) { return key.toCaseFolded(); }

}  // namespace ui

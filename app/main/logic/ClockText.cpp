/*
 * Formats a time handed in by the caller; only systemTimeOfDay reads the clock.
 */
#include "app/main/logic/ClockText.h"

QString clockCaption(bool clockOn, const QTime& now)
{
    if (!clockOn)
        return QStringLiteral("Time");
    // Zero padding turns 9, 5, 7 into "09:05:07".
    return QStringLiteral("%1:%2:%3")
        .arg(now.hour(), 2, 10, QChar(u'0'))
        .arg(now.minute(), 2, 10, QChar(u'0'))
        .arg(now.second(), 2, 10, QChar(u'0'));
}

QTime systemTimeOfDay() { return QTime::currentTime(); }

#pragma once
// The clock label's caption: the time of day as "hh:mm:ss" (hours 00 to
// 23) while the clock is on, the label's design caption "Time" while it is
// off. The window reads the time through a source that tests replace.
#include <QString>
#include <QTime>
#include <functional>

QString clockCaption(bool clockOn, const QTime& now);

using TimeOfDaySource = std::function<QTime()>;
// The local time of day.
QTime systemTimeOfDay();

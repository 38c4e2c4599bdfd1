#pragma once
#include <QString>

namespace ui {

// The text with a break allowed after every character of a long run that
// has none (a long name, a path without blanks), so that it wraps inside
// its box or label; short words stay whole.
QString breakableText(const QString& text);

}  // namespace ui

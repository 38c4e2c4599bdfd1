#pragma once
// The auto-shrink delay as the options dialog shows and takes it: whole
// seconds in the dialog, milliseconds in the launcher.
#include <QString>
#include <optional>

namespace delaytext {

// " 20" for 20000: whole seconds, truncated, with the blank of a number.
QString secondsText(int delayMs);
// The delay for a seconds text: blanks ignored, rounded to the nearest
// second (halves to the even one), above 65 seconds 65000. nullopt for a
// text that is no number, or a negative one.
std::optional<int> delayFromSeconds(const QString& text);

}  // namespace delaytext

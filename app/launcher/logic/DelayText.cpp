/*
 * Converts the delay between milliseconds and the text of whole seconds.
 */
#include "DelayText.h"

#include "platform/core/DataFileReader.h"

#include <cmath>

namespace delaytext {

QString secondsText(int delayMs) { return u' ' + QString::number(delayMs / 1000); }

std::optional<int> delayFromSeconds(const QString& text)
{
    QString digits = text;
    digits.remove(u' ').remove(u'\t').remove(QChar(0x3000));
    const auto value = core::parseDataNumber(digits);
    if (!value || *value < 0)
        return std::nullopt;
    const double seconds = std::nearbyint(*value);   // halves to even
    // Capping before the cast keeps huge values out of int. "2.5" gives 2000, "65.5" rounds to 66
    // and gives 65000.
    if (seconds > 65)
        return 65000;
    return int(seconds) * 1000;
}

}  // namespace delaytext

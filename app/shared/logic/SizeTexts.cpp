#include "app/shared/logic/SizeTexts.h"

#include <cstdio>

namespace {

QString withoutTrailingZeros(QString text)
{
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

}  // namespace

QString MegabyteText(uint64_t bytes)
{
    const float megabytes = static_cast<float>(static_cast<double>(bytes) / 1e6);
    if (megabytes >= 1e7f)
        return QString::number(bytes / 1000000u);
    const double value = megabytes;   // exact: every float is a double
    // Seven significant digits without an exponent: as many decimals as
    // the integer part leaves, more for each zero right behind the point.
    int decimals = 7;
    if (value >= 1.0) {
        for (double limit = 10.0; value >= limit && decimals > 0; limit *= 10.0)
            --decimals;
        --decimals;
    } else if (value > 0.0) {
        for (double limit = 0.1; value < limit && decimals < 60; limit /= 10.0)
            ++decimals;
    }
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    QString text = withoutTrailingZeros(QString::fromLatin1(buffer));
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text.truncate(point + 3);
    return text;
}

QString DriveVolumeText(uint64_t freeBytes)
{
    return MegabyteText(freeBytes) + QStringLiteral("MB");
}

QString FolderTotalText(int64_t totalBytes, int64_t fileCount)
{
    const bool negative = totalBytes < 0;
    // The magnitude of INT64_MIN does not fit int64_t; it does fit uint64_t.
    uint64_t thousandths = negative ? 0 - static_cast<uint64_t>(totalBytes) : static_cast<uint64_t>(totalBytes);
    // Fifteen significant digits at most, rounded half up.
    uint64_t scale = 1;
    for (uint64_t limit = 1000000000000000u; thousandths / scale >= limit;)
        scale *= 10;
    if (scale > 1)
        thousandths = (thousandths / scale + (thousandths % scale >= scale / 2 ? 1 : 0)) * scale;
    QString text = QString::number(thousandths / 1000);
    if (const uint64_t fraction = thousandths % 1000) {
        text += u'.' + QStringLiteral("%1").arg(fraction, 3, 10, QChar(u'0'));
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    if (negative && text != u"0")
        text.prepend(u'-');
    return text + QStringLiteral("KB  (ﾌｧｲﾙ: ") + QString::number(fileCount) + QStringLiteral(" )");
}

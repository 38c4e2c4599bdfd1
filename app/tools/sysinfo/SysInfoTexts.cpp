/*
 * Joins each value it is given to the fixed text the system-information window shows for it,
 * asking the system for nothing and keeping no state.
 */
#include "app/tools/sysinfo/SysInfoTexts.h"

#include "app/shared/logic/SizeTexts.h"

#include <algorithm>

namespace sysinfo {

QString osVersionLabel(const QString& version) { return QStringLiteral("<OSのﾊﾞｰｼﾞｮﾝ>  ") + version; }
QString platformLabel(const QString& platform) { return QStringLiteral("<OSの種類 >    ") + platform; }
QString processorLabel(int32_t processorType)
{
    return QStringLiteral("[CPUの種類]  :") + QString::number(processorType);
}
QString windowsDirLabel(const QString& windowsDir) { return QStringLiteral("<ﾎｰﾑﾃﾞｨﾚｸﾄﾘ>   ") + windowsDir; }
QString memoryLabel(uint64_t totalBytes) { return QStringLiteral("[RAM容量]    :") + KilobyteWithCommas(totalBytes); }
QString memoryLoadLabel(int32_t percent)
{
    return QStringLiteral("[使用ﾒﾓﾘ容量]:") + QString::number(percent) + u'%';
}

QString KilobyteWithCommas(uint64_t bytes)
{
    // The remainder does the rounding, since adding 512 to bytes first could overflow: 1,536 gives
    // 1 + 1 = 2.
    const uint64_t kilobytes = bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
    QString digits = QString::number(kilobytes);
    // Working from the right keeps the positions still to come valid: 1234567 gets a comma at 4,
    // then at 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits + QStringLiteral("KB");
}

DriveRow driveRow(const QString& driveEntry, const std::optional<core::DiskSpace>& space)
{
    if (!space)
        return {QStringLiteral("ﾃﾞｨｽｸ無し"), QStringLiteral("***"), QStringLiteral("***"), QStringLiteral("***")};
    // Free space above the total would make the unsigned subtraction wrap round.
    const uint64_t free = std::min(space->freeBytes, space->totalBytes);
    return {driveEntry, MegabyteText(space->totalBytes), MegabyteText(space->totalBytes - free), MegabyteText(free)};
}

}  // namespace sysinfo

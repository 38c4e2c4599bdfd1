/*
 * Each system query is split in two: a thin function fetches text or counters from uname, /proc or
 * sysinfo, and a pure function turns them into the answer. Nothing is cached between calls except
 * the compiled patterns, so no order of calls matters. A failed source ends in a neutral result, 0
 * or "0.0", never an error. The two memory queries take separate snapshots, so their figures may
 * differ slightly in time.
 */
#include "platform/core/SystemQueries.h"

#include "platform/core/ProgramPath.h"
#include "platform/core/WindowsFolder.h"

#include <QRegularExpression>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace {

// Reads to the end of the stream, since files under /proc report a size of 0. An unopened file
// gives empty text, which the parsers take as having no matching line.
QString readProcText(const char* path)
{
    std::ifstream in(path);
    if (!in)
        return QString();
    std::ostringstream text;
    text << in.rdbuf();
    return QString::fromStdString(text.str());
}

std::optional<MemoryStatus> memoryStatus()
{
    if (auto status = MemoryStatusFromMeminfo(readProcText("/proc/meminfo")))
        return status;
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return std::nullopt;
    // The counters are in units of mem_unit bytes, and 0 is taken as 1. Widening before the
    // multiplication matters where the fields are 32 bits: 2,000,000 units of 4096 are
    // 8,192,000,000 bytes.
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    return MemoryStatus{uint64_t(info.totalram) * unit, (uint64_t(info.freeram) + uint64_t(info.bufferram)) * unit};
}

}  // namespace

QString GetWindowsDir() { return core::withoutTrailingBackslash(core::windowsFolder()); }

int32_t ProcessorTypeFrom(const QString& machine, const QString& cpuInfo)
{
    static const QRegularExpression intelMachine(QStringLiteral("^(i[3-6]86|x86_64|amd64)$"));
    if (!intelMachine.match(machine).hasMatch())
        return 0;
    // The multiline option lets ^ match at each line start; the first processor listed decides.
    static const QRegularExpression familyLine(QStringLiteral("^cpu family\\s*:\\s*(\\d+)"),
                                               QRegularExpression::MultilineOption);
    const auto match = familyLine.match(cpuInfo);
    int family = 0;
    // Without a family line the machine name decides, and i586, i686, x86_64 and amd64 all count
    // as family 5.
    if (match.hasMatch())
        family = match.captured(1).toInt();
    else if (machine == u"i386")
        family = 3;
    else if (machine == u"i486")
        family = 4;
    else
        family = 5;
    if (family <= 3)
        return 386;
    if (family == 4)
        return 486;
    return 586;
}

int32_t GetProcessorType()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return 0;
    return ProcessorTypeFrom(QString::fromLatin1(name.machine), readProcText("/proc/cpuinfo"));
}

QString OSVersionTextFrom(const QString& release)
{
    static const QRegularExpression version(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const auto match = version.match(release);
    if (!match.hasMatch())
        return QStringLiteral("0.0");
    // A release of "6" gives "6.0".
    const QString minor = match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    // Plain decimal numbers: "06" would not be how a version number is written.
    return QString::number(match.captured(1).toULongLong()) + u'.' + QString::number(minor.toULongLong());
}

QString GetOSVersionText()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return QStringLiteral("0.0");
    return OSVersionTextFrom(QString::fromLatin1(name.release));
}

QString GetOSPlatformName() { return QStringLiteral("WIN32_NT"); }

std::optional<MemoryStatus> MemoryStatusFromMeminfo(const QString& meminfo)
{
    // Keys with parentheses, such as "Active(anon)", and lines without a kB unit do not match and
    // are skipped.
    static const QRegularExpression line(QStringLiteral("^(\\w+):\\s*(\\d+)\\s*kB"),
                                         QRegularExpression::MultilineOption);
    std::optional<uint64_t> total, available;
    uint64_t free = 0, buffers = 0, cached = 0;
    for (auto it = line.globalMatch(meminfo); it.hasNext();) {
        const auto m = it.next();
        const uint64_t bytes = m.captured(2).toULongLong() * 1024;
        const QString key = m.captured(1);
        if (key == u"MemTotal")
            total = bytes;
        else if (key == u"MemAvailable")
            available = bytes;
        else if (key == u"MemFree")
            free = bytes;
        else if (key == u"Buffers")
            buffers = bytes;
        else if (key == u"Cached")
            cached = bytes;
    }
    if (!total)
        return std::nullopt;
    // Kernels before 3.14 have no MemAvailable.
    const uint64_t avail = available ? *available : free + buffers + cached;
    // The cap keeps availableBytes within totalBytes even when the summed estimate exceeds it.
    return MemoryStatus{*total, std::min(avail, *total)};
}

int32_t MemoryLoadOf(const MemoryStatus& status)
{
    if (status.totalBytes == 0)
        return 0;
    // In 64 bits, used * 100 would overflow for huge totals. Adding half the total rounds: 8 total
    // with 3 available gives (500 + 4) / 8 = 63.
    const unsigned __int128 total = status.totalBytes;
    const unsigned __int128 used = total - std::min(status.availableBytes, status.totalBytes);
    return static_cast<int32_t>((used * 100 + total / 2) / total);
}

int32_t GetMemoryLoad()
{
    const auto status = memoryStatus();
    // Unknown memory also reads as 0, so a caller cannot tell it from no load.
    return status ? MemoryLoadOf(*status) : 0;
}

uint64_t GetTotalPhysMemory()
{
    const auto status = memoryStatus();
    return status ? status->totalBytes : 0;
}

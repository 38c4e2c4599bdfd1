#pragma once
// The system queries of the system-information window; GetWindowsDir is
// also read by the start-up. Every call asks the system afresh.
//
// Linux stand-ins:
// - GetWindowsDir: the Windows directory stand-in (TAVO_WINDIR, else
//   WINDOWS in the program folder) as a program path without a trailing
//   "\"; empty when it cannot be had. A folder outside every mapped drive
//   is mapped under a free letter first (core::windowsFolder).
// - GetProcessorType: the Windows processor-type code. An x86 processor
//   reports 386 or 486 for those families and 586 for family 5 and later,
//   as Windows does for a 32-bit program; any other processor has no
//   Windows code and reports 0.
// - GetOSVersionText: the kernel release's major and minor number ("6.1").
// - GetOSPlatformName: always "WIN32_NT" (the NT line is the one whose
//   behaviour the platform layer follows).
// - GetMemoryLoad: the share of physical memory not available, in percent,
//   rounded (MemTotal and MemAvailable of /proc/meminfo, else sysinfo(2)).
// - GetTotalPhysMemory: 64-bit, since machines hold more than 4 GiB.
#include <QString>
#include <cstdint>
#include <optional>

QString GetWindowsDir();
int32_t GetProcessorType();
QString GetOSVersionText();
QString GetOSPlatformName();
int32_t GetMemoryLoad();
uint64_t GetTotalPhysMemory();

// The parts that read the system's texts, for direct tests.
// machine: uname's machine field; cpuInfo: the text of /proc/cpuinfo.
int32_t ProcessorTypeFrom(const QString& machine, const QString& cpuInfo);
// "6.1.0-18-amd64" -> "6.1"; a release without numbers gives "0.0".
QString OSVersionTextFrom(const QString& release);

struct MemoryStatus {
    uint64_t totalBytes = 0;
    uint64_t availableBytes = 0;
};
// From the text of /proc/meminfo; nullopt without a MemTotal line.
std::optional<MemoryStatus> MemoryStatusFromMeminfo(const QString& meminfo);
// Percent of memory in use, rounded to the nearest; 0 for no memory.
int32_t MemoryLoadOf(const MemoryStatus& status);

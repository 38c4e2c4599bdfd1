/*
 * Holds the one process-wide starter, making the desktop one on demand.
 */
#include "ProgramStarter.h"

#include "DesktopStarter.h"

namespace core {

ProgramStarter::~ProgramStarter() = default;

namespace {
std::unique_ptr<ProgramStarter>& slot()
{
    static std::unique_ptr<ProgramStarter> starter;
    return starter;
}
}  // namespace

ProgramStarter& programStarter()
{
    auto& s = slot();
    if (!s) s = std::make_unique<DesktopStarter>();
    return *s;
}

// Destroys the previous starter, so references to it from programStarter() must no longer be used.
void setProgramStarter(std::unique_ptr<ProgramStarter> starter) { slot() = std::move(starter); }

}  // namespace core

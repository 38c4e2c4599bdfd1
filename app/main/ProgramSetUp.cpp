#include "app/main/ProgramSetUp.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/tools/search/SearchWorkers.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/DriveMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecentFiles.h"
#include "platform/core/WindowsFolder.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// The files that ship with the program are found in "shipped" beside the
// executable (the build copies them there; an installation puts them
// there too), or in TAVO_SHIPPED when that is set.
std::string shippedFolder()
{
    const QByteArray fromEnvironment = qgetenv("TAVO_SHIPPED");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment.toStdString();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shipped")).toStdString();
}

// How long the teardown after the event loop may take before the process
// ends without the rest of it.
constexpr auto TeardownBudget = std::chrono::milliseconds(1500);

}  // namespace

void setUpProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("tavo5"));
    // Standard dialogs and buttons in the program's language.
    ui::Application::installJapaneseLocale();

    core::setDriveMap(core::DriveMap::fromEnvironment());
    // Each of these may fail (a read-only home, no recently-used list); the
    // program still starts, and the handlers that need the folders report
    // their own failures.
    core::setUpProgramFolder();
    // A save killed before its rename leaves its temporary file behind.
    core::removeStaleSaveFiles();
    core::setUpWindowsFolder();
    core::installShippedFiles(shippedFolder());
    core::syncRecentLinks();

    ui::Application::installDesktopServices();
    ui::Application::setTitle(QStringLiteral("Tavoファイル管理"));
}

bool driveThreadsRunning()
{
    if (SearchWorkers::threadsAlive() > 0 || fileops::operationThreadsAlive() > 0)
        return true;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        if (core::laneThreadsBusy(QChar(letter)) > 0)
            return true;
    return false;
}

int endProgram(int code)
{
    if (driveThreadsRunning()) {
        // Only the standard streams: a thread a drive holds may hold
        // another stream's lock.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    // Nothing but its own stack: it may outlive every static.
    std::thread([code] {
        std::this_thread::sleep_for(TeardownBudget);
        ::_exit(code);
    }).detach();
    return code;
}

#include "app/main/ProgramSetUp.h"

#include "platform/core/DriveMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecentFiles.h"
#include "platform/core/WindowsFolder.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDir>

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

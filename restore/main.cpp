// joinback: joins a split file from its disks. Copied onto disk 1 of a set as
// "<name>復元.exe" beside "<name>復元.ini" and started from there.
#include "JoinbackDialogs.h"
#include "MessageBoxRestoreQuestions.h"
#include "PrivateCopy.h"
#include "RestoreRun.h"
#include "ScriptedEnvironmentDialogs.h"

#include "platform/core/DriveMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/StandardDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char** argv)
{
    const std::string startedAs = joinback::continueFromPrivateCopy(argv);

    auto scripted = joinback::ScriptedEnvironmentDialogs::fromEnvironment();
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<ui::DialogService> shown;
    if (scripted) {
        app = std::make_unique<QCoreApplication>(argc, argv);
        ui::setDialogService(scripted.get());
    } else {
        app = std::make_unique<QApplication>(argc, argv);
        // The standard buttons and the save dialog in Japanese, with sizes and
        // dates as the main program shows them; English words where Qt's
        // translation is not installed.
        ui::installJapaneseLocale();
        shown = std::make_unique<joinback::JoinbackDialogs>();
        ui::setDialogService(shown.get());
    }

    core::setDriveMap(core::DriveMap::fromEnvironment());
    const size_t slash = startedAs.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : startedAs.substr(0, slash);
    joinback::RestoreSetup setup;
    if (const auto path = core::programPathForFolder(folder.empty() ? std::string("/") : folder, QString()))
        setup.folder = *path;
    setup.programFileName = QString::fromUtf8(startedAs.substr(slash + 1));
    joinback::MessageBoxRestoreQuestions questions;
    joinback::RestoreRun run(std::move(setup), questions);
    return run.WinMain();
}

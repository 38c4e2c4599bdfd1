#include "app/main/logic/DocumentOpener.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"

const QString DocumentOpener::UnnamedProgramMessage =
    QStringLiteral("選択されたファイルはどのドライブにもありません．\rドライブ上のプログラムを選んで下さい．");

core::FoundProgram DocumentOpener::find(const QString& document)
{
    if (document.isEmpty())
        return {core::StartFileNotFound, {}};
    return core::programStarter().findExecutable(document);
}

int DocumentOpener::open(const core::FoundProgram& found, const QString& document)
{
    // The document's own folder is the working folder: programs that look
    // for files beside the document find them there.
    const int code = core::programStarter().openDocument(document, core::parentOf(document), core::WindowNormalFocus);
    if (code <= 32) {
        ui::MsgBox(QStringLiteral("アプリケーション(No:%1)%2　を実行できません").arg(code).arg(found.program),
                   ui::vbCritical);
    }
    return code;
}

DocumentOpener::Outcome DocumentOpener::openWithAssociatedApp(const QString& document)
{
    const core::FoundProgram found = find(document);
    if (found.code <= 32)
        return NoProgram;
    // A file gone since the look-up is the opening program's to report.
    return open(found, core::shortPathName(document).value_or(document)) > 32 ? Opened : Failed;
}

bool DocumentOpener::openWithChosenProgram(const QString& document)
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("アプリケーションの指定");
    // Programs here are marked by their execute bit, not by a name ending
    // in .exe or .com: the dialog offers every file.
    request.filter = QStringLiteral("実行可能ファイル|*");
    request.initialFolder = programFolderFor(document);
    request.places = driveRoots();
    const auto program = ui::dialogs().openFile(request);
    if (!program)
        return false;
    if (program->isEmpty()) {
        ui::MsgBox(UnnamedProgramMessage, ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    const auto shortPath = core::shortPathName(document);
    if (!shortPath)
        return false;
    // The program is one of this system's: it takes the document by the
    // path the system knows it by, not by its drive-letter form.
    const auto native = core::toNative(*shortPath);
    if (!native)
        return false;
    return core::programStarter().start(*program, {QString::fromStdString(*native)}, core::parentOf(*shortPath),
                                        core::WindowNormalFocus)
           > 32;
}

QString DocumentOpener::programFolderFor(const QString& document)
{
    const QString drive = document.left(3);
    if (drive.size() != 3 || drive.at(1) != u':' || drive.at(2) != u'\\')
        return QString();
    // The system's programs when the listed folder's drive holds them.
    const QString programs = core::toProgramPath("/usr/bin").value_or(QString());
    if (programs.startsWith(drive, Qt::CaseInsensitive))
        return programs;
    return drive.toUpper();
}

QStringList DocumentOpener::driveRoots() { return ui::readyRootsOnLanes(); }

// The encryption tool: one file row of the file list protected under a
// password, or a protected file restored, through the support library.
// Protected files are scrambled, not encrypted.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/tools/scramble/Form5.h"
#include "app/tools/scramble/ScrambleRules.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/windows/Form4.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/main/logic/DriveNotReadyText.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"
#include "support/ProtectedFileFormat.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace {

// A library that cannot be bound answers like one that failed without a code of its own.
constexpr int32_t NoLibrary = -1;

void show(const scramble::Message& message) { ui::MsgBox(message.text, message.style, message.title); }

void tellDriveNotReady(const QString& path) { ui::MsgBox(DriveNotReadyText(path)); }

// A short look at a file's drive, on that drive's lane while the window's
// events run: empty when the drive is not ready (told here) or the look
// threw. The tool's guard is held, so that input does not end the wait.
template <class T>
std::optional<T> lookOnDrive(const QString& path, std::function<T()> look, const ui::DriveWaitRules& rules)
{
    ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
    std::optional<T> answer = ui::askDriveAndWait<T>(path.at(0), std::move(look), &end, rules);
    if (end == ui::DriveWaitEnd::NotReady)
        tellDriveNotReady(path);
    return answer;
}

// What a file's start holds, and its length.
struct FileStart {
    std::string head;
    int64_t bytes = 0;
};

// Empty when the file cannot be opened.
std::optional<FileStart> readFileStart(const QString& path)
{
    core::File file = core::File::open(path, core::File::Read);
    if (!file.isOpen())
        return std::nullopt;
    FileStart start{std::string(scramble::HeaderBytes, '\0'), 0};
    const int64_t got = file.pread(start.head.data(), scramble::HeaderBytes, 0);
    start.head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    start.bytes = file.size();
    return start;
}

// The support library's work on a whole file, on a thread of its own: its
// result, NoLibrary without the library, empty when the program's end left
// it behind.
std::optional<int32_t> runLibraryOffWindowThread(const char* what, std::function<int32_t()> call)
{
    try {
        return fileops::toEndOffWindowThread<int32_t>(std::move(call));
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), what);  // told as the library's absence
        return NoLibrary;
    }
}

}  // namespace

void Form1::wireScramble()
{
    Ango.DragDrop.connect(
        [this](ui::Control* source, int x, int y) { Ango_DragDrop(source, x, y, state.Drag.record()); });
    Ango.DragOver.connect([this](ui::Control* source, int x, int y, int st) { Ango_DragOver(source, x, y, st); });
    mnuFileAngo.Click.connect([this] { mnuFileAngo_Click(); });
}

void Form1::Ango_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X, (void)Y;
    if (!state.Drag.FileListItemArmed())
        return;
    if (State == ui::vbEnter)
        ListView1.setDragIcon(Ango.Picture());
    else if (State == ui::vbLeave)
        ListView1.setDragIcon(PutDrag.DragIcon());
}

void Form1::Ango_MouseUp(int, int, int, int)
{
    releaseToolButton(Ango);
    const ui::ListItem row = ListView1.SelectedItem();
    if (row && row.Selected())
        Ango_DragDrop(&ListView1, 0, 0);
}

void Form1::mnuFileAngo_Click() { Ango_DragDrop(&ListView1, 0, 0); }

void Form1::Ango_DragDrop(ui::Control* Source, int X, int Y, std::optional<DragRecord> carried)
{
    (void)Source, (void)X, (void)Y;
    if (OperationGuard::busy(state))
        return;
    // Held while the tool works; the closing refill of the list runs after it.
    std::optional<OperationGuard> running(std::in_place, state);
    SoundPlay(core::programFolder() + QStringLiteral("\\kinou.wav"));
    Image16.setVisible(true);

    const DragRecord record = carried ? *carried : recordFileListDrag();
    const std::optional<DraggedRow> row = scramble::fileRowOf(record);
    if (!row) {
        ui::MsgBox(scramble::OnlyFilesMessage, ui::vbOKOnly | ui::vbCritical);
        state.Drag.endOnTool();
        Image16.setVisible(false);
        return;
    }
    bool redraw = true;
    try {
        redraw = scrambleFile(record.folderPath, row->name);
    } catch (const std::exception&) {
        // Whatever failed was told where it failed; the list shows what is there now.
        core::logPassedOver(mainLog(), "Ango_DragDrop");
    }
    Image16.setVisible(false);
    state.Drag.endOnTool();
    running.reset();
    if (redraw)
        DrawListView1();
}

bool Form1::scrambleFile(const QString& folderPrefix, const QString& name)
{
    const QString path = folderPrefix + name;
    const auto start = lookOnDrive<std::optional<FileStart>>(
        path, [path] { return readFileStart(path); }, driveWaitRules());
    if (!start)
        return false;
    if (!*start) {
        ui::MsgBox(scramble::LoadFailedMessage, ui::vbOKOnly | ui::vbCritical);
        return true;
    }
    const std::string& head = (*start)->head;

    switch (scramble::decideDirection(head, name)) {
    case scramble::Direction::Mismatch:
        ui::MsgBox(scramble::MismatchMessage, ui::vbOKOnly | ui::vbCritical);
        return false;
    case scramble::Direction::Protect: return protectFile(folderPrefix, name, (*start)->bytes);
    case scramble::Direction::Restore: {
        const QString restored =
            fshelp::protectedfile::restoredName(name, fshelp::protectedfile::storedExtension(head.data()));
        if (restored.isEmpty()) {
            // Nowhere to restore to: said before a password is asked for.
            show(scramble::restoreResultMessage(2));
            return true;
        }
        return restoreFile(folderPrefix, name, restored);
    }
    }
    return true;
}

bool Form1::protectFile(const QString& folderPrefix, const QString& name, int64_t bytes)
{
    const QString target = scramble::protectedName(name);
    if (target.isEmpty()) {
        ui::MsgBox(scramble::NoExtensionMessage, ui::vbOKOnly | ui::vbCritical);
        return true;
    }
    if (bytes > scramble::MaxPlainBytes) {
        ui::MsgBox(scramble::TooLargeMessage, ui::vbOKOnly | ui::vbCritical);
        return true;
    }
    const QString password = askPassword(QString());
    if (password.isEmpty())
        return true;

    const QString sourcePath = folderPrefix + name;
    const QString targetPath = folderPrefix + target;
    const QString extension = scramble::extensionText(name);
    const auto stored = lookOnDrive<uint32_t>(
        sourcePath, [sourcePath] { return core::getAttributes(sourcePath); }, driveWaitRules());
    if (!stored)
        return false;
    const QString attributes = scramble::attributeText(
        *stored == 0xFFFFFFFFu
            ? 0
            : *stored & (core::AttrReadOnly | core::AttrHidden | core::AttrSystem | core::AttrArchive));
    const QString size = scramble::sizeText(bytes);
    if (ui::MsgBox(scramble::protectQuestion(sourcePath, targetPath, extension, attributes, size), ui::vbOKCancel)
        == ui::vbCancel)
        return true;
    if (const auto replace = mayReplace(targetPath); !replace || !*replace)
        return replace.has_value();

    showScrambleProgress(QStringLiteral("暗号化処理中　( ") + sourcePath + QStringLiteral(" -> ") + targetPath,
                         QStringLiteral("暗号化処理中です：　処理ファイル[ ") + sourcePath + QStringLiteral(" ]"));
    const std::optional<int32_t> result = runLibraryOffWindowThread(
        "AngoGo", [source = sourcePath.toUtf8(), target = targetPath.toUtf8(), extension = extension.toUtf8(),
                   attributes = attributes.toUtf8(), size = size.toUtf8(), password = password.toUtf8()] {
            return FshelpLibrary::instance().AngoGo(source.constData(), target.constData(), extension.constData(),
                                                    attributes.constData(), size.constData(), password.constData());
        });
    endScrambleProgress();
    if (!result)
        return false;
    show(scramble::protectResultMessage(*result, sourcePath, targetPath));
    return true;
}

bool Form1::restoreFile(const QString& folderPrefix, const QString& name, const QString& restoredName)
{
    const QString protectedPath = folderPrefix + name;
    const QString password = askPassword(scramble::DecodeMarker);
    if (password.isEmpty())
        return true;
    // A restored name that is the protected file itself is refused by the library.
    if (restoredName != name) {
        if (const auto replace = mayReplace(folderPrefix + restoredName); !replace || !*replace)
            return replace.has_value();
    }

    showScrambleProgress(QStringLiteral("解読処理中"),
                         QStringLiteral("解読処理中です：　処理ファイル[ ") + protectedPath + QStringLiteral(" ]"));
    const std::optional<int32_t> result =
        runLibraryOffWindowThread("UnAngoGo", [path = protectedPath.toUtf8(), password = password.toUtf8()] {
            return FshelpLibrary::instance().UnAngoGo(path.constData(), password.constData());
        });
    endScrambleProgress();
    if (!result)
        return false;
    const scramble::Message message = scramble::restoreResultMessage(*result);
    const int answer = ui::MsgBox(message.text, message.style, message.title);
    if (*result != 0 || answer != ui::vbOK)
        return true;
    const auto deleted = lookOnDrive<bool>(
        protectedPath,
        [protectedPath] {
            core::setAttributes(protectedPath, 0);
            return core::deleteFile(protectedPath);
        },
        driveWaitRules());
    if (!deleted)
        return false;
    if (!*deleted)
        ui::MsgBox(protectedPath + u'\r' + scramble::DeleteFailedMessage, ui::vbOKOnly | ui::vbCritical);
    return true;
}

std::optional<bool> Form1::mayReplace(const QString& path)
{
    const auto there = lookOnDrive<bool>(
        path, [path] { return core::exists(path); }, driveWaitRules());
    if (!there)
        return std::nullopt;
    if (!*there)
        return true;
    return ui::MsgBox(scramble::replaceQuestion(path), ui::vbOKCancel | ui::vbCritical) == ui::vbOK;
}

QString Form1::askPassword(const QString& mode)
{
    state.PasswordBuffer = mode;
    Form5.Show(ui::vbModal);
    ui::DoEvents();
    return state.PasswordBuffer;
}

void Form1::showScrambleProgress(const QString& caption, const QString& item)
{
    Form4.moveToCentre();
    Form4.Show();
    Form4.FileCpMvName.setCaption(item);
    Form4.setCaption(caption);
    // The library call cannot be cancelled.
    Form4.DedEnd.setVisible(false);
    ui::DoEvents();
}

void Form1::endScrambleProgress()
{
    Form4.DedEnd.setVisible(true);
    Form4.Unload();
}

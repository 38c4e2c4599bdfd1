// The encryption tool: one file row of the file list protected under a
// password, or a protected file restored, through the support library.
// Protected files are scrambled, not encrypted.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/tools/scramble/Form5.h"
#include "app/tools/scramble/ScrambleRules.h"

#include "app/fileops/windows/Form4.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "support/ProtectedFileFormat.h"

#include <exception>
#include <optional>
#include <string>

namespace {

// A library that cannot be bound answers like one that failed without a code of its own.
constexpr int32_t NoLibrary = -1;

void show(const scramble::Message& message) { ui::MsgBox(message.text, message.style, message.title); }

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
    std::string head(scramble::HeaderBytes, '\0');
    int64_t bytes = 0;
    {
        core::File file = core::File::open(path, core::File::Read);
        if (!file.isOpen()) {
            ui::MsgBox(scramble::LoadFailedMessage, ui::vbOKOnly | ui::vbCritical);
            return true;
        }
        const int64_t got = file.pread(head.data(), scramble::HeaderBytes, 0);
        head.resize(got > 0 ? static_cast<size_t>(got) : 0);
        bytes = file.size();
    }

    switch (scramble::decideDirection(head, name)) {
    case scramble::Direction::Mismatch:
        ui::MsgBox(scramble::MismatchMessage, ui::vbOKOnly | ui::vbCritical);
        return false;
    case scramble::Direction::Protect:
        return protectFile(folderPrefix, name, bytes);
    case scramble::Direction::Restore: {
        const QString restored = fshelp::protectedfile::restoredName(
            name, fshelp::protectedfile::storedExtension(head.data()));
        if (restored.isEmpty()) {
            // Nowhere to restore to: said before a password is asked for.
            show(scramble::restoreResultMessage(2));
            return true;
        }
        restoreFile(folderPrefix, name, restored);
        return true;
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
    const uint32_t stored = core::getAttributes(sourcePath);
    const QString attributes = scramble::attributeText(
        stored == 0xFFFFFFFFu ? 0 : stored & (core::AttrReadOnly | core::AttrHidden | core::AttrSystem | core::AttrArchive));
    const QString size = scramble::sizeText(bytes);
    if (ui::MsgBox(scramble::protectQuestion(sourcePath, targetPath, extension, attributes, size), ui::vbOKCancel)
        == ui::vbCancel)
        return true;
    if (!mayReplace(targetPath))
        return true;

    showScrambleProgress(QStringLiteral("暗号化処理中　( ") + sourcePath + QStringLiteral(" -> ") + targetPath,
                         QStringLiteral("暗号化処理中です：　処理ファイル[ ") + sourcePath + QStringLiteral(" ]"));
    int32_t result = NoLibrary;
    try {
        result = FshelpLibrary::instance().AngoGo(sourcePath.toUtf8().constData(), targetPath.toUtf8().constData(),
                                                  extension.toUtf8().constData(), attributes.toUtf8().constData(),
                                                  size.toUtf8().constData(), password.toUtf8().constData());
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "AngoGo");  // told as the library's absence
    }
    endScrambleProgress();
    show(scramble::protectResultMessage(result, sourcePath, targetPath));
    return true;
}

void Form1::restoreFile(const QString& folderPrefix, const QString& name, const QString& restoredName)
{
    const QString protectedPath = folderPrefix + name;
    const QString password = askPassword(scramble::DecodeMarker);
    if (password.isEmpty())
        return;
    // A restored name that is the protected file itself is refused by the library.
    if (restoredName != name && !mayReplace(folderPrefix + restoredName))
        return;

    showScrambleProgress(QStringLiteral("解読処理中"),
                         QStringLiteral("解読処理中です：　処理ファイル[ ") + protectedPath + QStringLiteral(" ]"));
    int32_t result = NoLibrary;
    try {
        result = FshelpLibrary::instance().UnAngoGo(protectedPath.toUtf8().constData(), password.toUtf8().constData());
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "UnAngoGo");  // told as the library's absence
    }
    endScrambleProgress();
    const scramble::Message message = scramble::restoreResultMessage(result);
    const int answer = ui::MsgBox(message.text, message.style, message.title);
    if (result != 0 || answer != ui::vbOK)
        return;
    core::setAttributes(protectedPath, 0);
    if (!core::deleteFile(protectedPath))
        ui::MsgBox(protectedPath + u'\r' + scramble::DeleteFailedMessage, ui::vbOKOnly | ui::vbCritical);
}

bool Form1::mayReplace(const QString& path)
{
    if (!core::exists(path))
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

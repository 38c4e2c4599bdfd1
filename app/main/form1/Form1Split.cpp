// The file split front end: objFileSeparate's drop, drag-over and release,
// and the file list's pop-up command.
#include "app/main/form1/Form1.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/OperationGuard.h"
#include "app/tools/split/FileSeparateForm.h"
#include "app/tools/split/SplitRules.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DriveWait.h"

void Form1::wireSplit()
{
    objFileSeparate.DragDrop.connect(
        [this](ui::Control* source, int x, int y) { objFileSeparate_DragDrop(source, x, y); });
    objFileSeparate.DragOver.connect(
        [this](ui::Control* source, int x, int y, int st) { objFileSeparate_DragOver(source, x, y, st); });
    mnuFileSeparate.Click.connect([this] { mnuFileSeparate_Click(); });
}

::FileSeparateForm& Form1::FileSeparateForm()
{
    if (!fileSeparateForm_)
        fileSeparateForm_ = std::make_unique<::FileSeparateForm>(FshelpLibrary::instance());
    return *fileSeparateForm_;
}

void Form1::objFileSeparate_DragDrop(ui::Control*, int, int)
{
    // The drag's record says what was dragged, whatever the list shows now.
    separateFile(state.Drag.record().isEmpty() ? recordFileListDrag() : state.Drag.record());
}

void Form1::objFileSeparate_DragOver(ui::Control*, int, int, int State)
{
    if (!state.Drag.FileListItemArmed())
        return;
    if (State == 0)
        ListView1.setDragIcon(objFileSeparate.Picture());
    else if (State == 1)
        ListView1.setDragIcon(dragIcon(DragIconKind::Copy));
}

void Form1::objFileSeparate_MouseUp(int, int, int, int)
{
    releaseToolButton(objFileSeparate);
    if (ListView1.SelectedItem())
        separateFile(recordFileListDrag());
}

void Form1::mnuFileSeparate_Click() { separateFile(recordFileListDrag()); }

void Form1::endSplitDrag() { state.Drag.endOnTool(); }

void Form1::separateFile(const DragRecord& drag)
{
    if (OperationGuard::busy(state))
        return;
    SoundPlay(core::programFolder() + QStringLiteral("\\kinou.wav"));

    // One file of the file list, as it is on disk now: its length is the
    // file's own, never a list row's that may be stale. Read on its drive's
    // lane; a drive not ready is told as a file that is not there.
    const auto source = split::splitSourceOf(drag);
    std::optional<core::FindData> file;
    if (source) {
        const QString path = source->folderPrefix + source->name;
        ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
        file = ui::askPathsDriveAndWait<std::optional<core::FindData>>(
                   path, [path] { return core::fileInfo(path); }, &end, driveWaitRules())
                   .value_or(std::nullopt);
        // The user's next input ended the wait: the split is given up without a word.
        if (end == ui::DriveWaitEnd::Interrupted) {
            endSplitDrag();
            return;
        }
    }
    if (!file || (file->attributes & core::AttrDirectory)) {
        ui::MsgBox(QStringLiteral("ファイルの分割のみをサポートしています．"), ui::vbOKOnly | ui::vbCritical);
        endSplitDrag();
        return;
    }
    if (file->size < split::kOneFloppy) {
        const QString question = QStringLiteral("分割しようとしたファイルは，フロッピーディスク１枚に") + u'\r'
                                 + QStringLiteral("収まる大きさです．　このまま作業を続行しても意味がありません！！")
                                 + u'\r' + QStringLiteral("？？？？？？？？　作業を続行するのですか  ？？？？？？？？");
        if (ui::MsgBox(question, ui::vbYesNo) == ui::vbNo) {
            endSplitDrag();
            return;
        }
    }

    OperationGuard guard(state);
    setToolOverlay(ToolOverlay::Split, true);
    ::FileSeparateForm& form = FileSeparateForm();
    form.setSource(source->folderPrefix, source->name, file->size);
    form.Show(ui::vbModal);
    ui::DoEvents();
    setToolOverlay(ToolOverlay::Split, false);
    endSplitDrag();
    DrawListView1();
}

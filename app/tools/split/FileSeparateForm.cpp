/*
 * Takes one file from the choice of piece size to the finished split. setSource has to come before
 * the clicks: it supplies the folder, name and length they work with. An option button sets
 * SeparatePieceSize and refreshes the disk count; the next-step button turns the save dialog's
 * answer into a base path and hands it to SplitFileToDisks, which builds the job and runs it. The
 * name label doubles as storage, since its caption is read back for both the proposed piece name
 * and the job.
 */
#include "FileSeparateForm.h"

#include "MessageBoxSplitQuestions.h"
#include "SplitRules.h"
#include "SplitToDisks.h"

#include "platform/core/DriveMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"

#include <memory>

FileSeparateForm::FileSeparateForm(FshelpLibrary& library, QString programFolder)
    : ui::Form(QStringLiteral("FileSeparateForm")), library_(library), programFolder_(std::move(programFolder))
{
    obj12MB.Click.connect([this] { obj12MB_Click(); });
    obj14MB.Click.connect([this] { obj14MB_Click(); });
    SeparateCancel.Click.connect([this] { SeparateCancel_Click(); });
    SeparateNextStep.Click.connect([this] { SeparateNextStep_Click(); });
}

void FileSeparateForm::setSource(const QString& folderPrefix, const QString& name, int64_t length)
{
    folderPrefix_ = folderPrefix;
    length_ = length;
    SepatateFileNameBox.setCaption(name);
    SeparateFileSize.setCaption(QString::number(length));
}

// Gives the next-step button a size to work with even when neither option was clicked. The disk
// count is not worked out here, only on an option click.
void FileSeparateForm::Form_Load() { SeparatePieceSize = split::kDefaultPieces; }

void FileSeparateForm::obj12MB_Click()
{
    SeparatePieceSize = split::kSmallPieces;
    showDiskCount();
}

void FileSeparateForm::obj14MB_Click()
{
    SeparatePieceSize = split::kLargePieces;
    showDiskCount();
}

void FileSeparateForm::showDiskCount() { MaISu.setCaption(split::diskCountText(length_, SeparatePieceSize)); }

void FileSeparateForm::SeparateCancel_Click() { Unload(); }

void FileSeparateForm::SeparateNextStep_Click()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("ファイルの分割");
    request.fileName = split::proposedPieceName(SepatateFileNameBox.Caption());
    request.defaultExtension = QStringLiteral("1");
    request.overwritePrompt = false;
    // The pieces go to removable disks: the dialog opens on the first one
    // with a disk in, else on the file's own folder, and offers every drive.
    request.places = ui::readyRootsOnLanes();
    QString firstRemovable;
    // Takes the first removable drive in list order. at(0) reads the drive letter, so no root in
    // the list may be empty.
    for (const QString& root : request.places) {
        if (core::driveMap().driveType(root.at(0)) == core::DriveRemovable) {
            firstRemovable = root;
            break;
        }
    }
    request.initialFolder = firstRemovable.isEmpty() ? folderPrefix_ : firstRemovable;
    const auto chosen = ui::dialogs().saveFile(request);
    // A cancelled dialog and a path without a usable base name both end as nullopt, and either one
    // closes the window. "A:\BIGFILE.1" gives "A:\BIGFILE".
    const auto T = chosen ? split::basePathOf(*chosen) : std::nullopt;
    if (!T) {
        Unload();
        return;
    }
    SplitFileToDisks(*T);
}

void FileSeparateForm::SplitFileToDisks(const QString& T)
{
    // Declared before splitter, which is built on it, so that it is destroyed after it.
    split::MessageBoxSplitQuestions questions;
    split::SplitToDisks splitter(library_, questions,
                                 programFolder_.isEmpty() ? core::programFolder() : programFolder_);
    const split::SplitJob job{folderPrefix_, SepatateFileNameBox.Caption(), SeparatePieceSize};
    // The window's events run while the pieces are written: its buttons wait.
    SeparateNextStep.setEnabled(false);
    SeparateCancel.setEnabled(false);
    const split::SplitToDisks::End end = splitter.run(job, T);
    // Both buttons come back before the result is looked at, because any end other than
    // CloseWindow leaves the window open for another try.
    SeparateNextStep.setEnabled(true);
    SeparateCancel.setEnabled(true);
    if (end == split::SplitToDisks::End::CloseWindow)
        Unload();
}

void FileSeparateForm::design()
{
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    setCaption(QStringLiteral("ファイルの分割"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    Move(3000, 2500, 5400, 3300);
    setFont(gothic, 10.5, true);

    // Puts a caption and its boxed value on one line with the same top and height; the value
    // starts 40 units past the caption's right edge (240 + 2000 against 2280).
    auto row = [](ui::Label& caption, ui::Label& value, int top) {
        caption.Move(240, top, 2000, 315);
        value.Move(2280, top, 2800, 315);
        value.setBorderStyle(ui::vbFixedSingleBorder);
    };
    row(Label1, SepatateFileNameBox, 240);
    row(Label2, SeparateFileSize, 675);
    obj12MB.Move(480, 1170, 1800, 330);
    obj14MB.Move(2760, 1170, 1800, 330);
    Label3.Move(240, 1710, 2640, 315);
    MaISu.Move(2880, 1710, 600, 315);
    MaISu.setAlignment(ui::vbCenter);
    MaISu.setBorderStyle(ui::vbFixedSingleBorder);
    Label4.Move(3540, 1710, 1600, 315);
    SeparateNextStep.Move(480, 2280, 1920, 480);
    SeparateCancel.Move(2880, 2280, 1920, 480);
}

/*
 * Shows message boxes and a save dialog with Qt and translates both ways: style numbers become
 * icons and buttons, the button pressed becomes a result number, and program paths become native
 * ones and back. Both dialogs run through exec(), so the caller waits for the answer. From
 * saveFile, a cancelled dialog and a folder that cannot be mapped look the same: nullopt.
 */
#include "JoinbackDialogs.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/StandardDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace joinback {

int JoinbackDialogs::msgBox(const QString& prompt, int style, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    switch (ui::msgBoxIcon(style)) {
    case ui::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case ui::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case ui::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case ui::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (ui::msgBoxButtons(style)) {
    case ui::vbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the window's close box count as this button, so dismissing the question does
        // not agree to it.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case ui::vbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return ui::vbOK;
    case QMessageBox::Yes: return ui::vbYes;
    case QMessageBox::No: return ui::vbNo;
    // Reached for Cancel and for a box that ends without one of the buttons above. An OK-only box
    // then still reports OK, since it offers no other answer.
    default: return ui::msgBoxButtons(style) == ui::vbOKOnly ? ui::vbOK : ui::vbCancel;
    }
}

std::optional<QString> JoinbackDialogs::saveFile(const ui::FileDialogRequest& request)
{
    QString start;
    if (const auto folder = core::toNative(request.initialFolder))
        start = QString::fromStdString(*folder);
    // If the folder has no native path, the name alone is the starting point.
    if (!request.fileName.isEmpty())
        start = start.isEmpty() ? request.fileName : start + u'/' + request.fileName;
    QFileDialog dialog(nullptr, request.title, start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    ui::prepareFileDialog(dialog, request.places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    if (const auto path = core::toProgramPath(chosen.absoluteFilePath().toStdString()))
        return path;
    // A folder outside the mapped drives gets a letter of its own.
    const auto folder = core::programPathForFolder(chosen.absolutePath().toStdString(), QString());
    if (!folder)
        return std::nullopt;
    // Only the folder was mapped above, so the file name is put back here.
    return core::joinPath(*folder, chosen.fileName());
}

void JoinbackDialogs::yield() { QCoreApplication::processEvents(); }

}  // namespace joinback

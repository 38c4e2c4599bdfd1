#include "QtDialogService.h"

#include "Color.h"
#include "platform/core/ProgramPath.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace ui {

namespace {

QWidget* owner() { return QApplication::activeWindow(); }

QString nativeFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return {};
    const auto native = core::toNative(programFolder);
    return native ? QString::fromStdString(*native) : QString();
}

// A file chosen outside every mapped drive comes back as an empty text.
std::optional<QString> programPathOf(const QString& nativeFile)
{
    if (nativeFile.isEmpty())
        return std::nullopt;
    return core::toProgramPath(nativeFile.toStdString()).value_or(QStringLiteral(""));
}

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QString dir = nativeFolder(request.initialFolder);
    if (!request.fileName.isEmpty())
        dir = dir.isEmpty() ? request.fileName : dir + u'/' + request.fileName;
    QFileDialog dialog(owner(), request.title, dir, QtDialogService::qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave) {
        if (!request.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(request.defaultExtension);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    if (!request.places.isEmpty()) {
        // The drives as places: only the dialog of our own toolkit shows them.
        QList<QUrl> urls;
        for (const QString& place : request.places) {
            const QString native = nativeFolder(place);
            if (!native.isEmpty())
                urls.append(QUrl::fromLocalFile(native));
        }
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setSidebarUrls(urls);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return programPathOf(dialog.selectedFiles().value(0));
}

}  // namespace

QString QtDialogService::displayText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString QtDialogService::qtFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

int QtDialogService::msgBox(const QString& prompt, int style, const QString& title)
{
    QMessageBox box(owner());
    box.setWindowTitle(title);
    box.setText(displayText(prompt));
    switch (msgBoxIcon(style)) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (msgBoxButtons(style)) {
    case vbOKCancel: choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: choices = {{QMessageBox::Ok, vbOK}}; break;
    }
    for (const auto& c : choices)
        box.addButton(c.button);
    const size_t defaultIndex = size_t((style & vbDefaultButtonMask) >> 8);
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& c : choices) {
        if (c.button == clicked)
            return c.result;
    }
    // Closed without a button: what Esc gives on Windows.
    for (const auto& c : choices) {
        if (c.result == vbCancel)
            return vbCancel;
    }
    return choices.size() == 1 ? choices.front().result : vbCancel;
}

QString QtDialogService::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), title, displayText(prompt), QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return QString();
    return text.isNull() ? QStringLiteral("") : text;
}

std::optional<QString> QtDialogService::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogService::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<uint32_t> QtDialogService::chooseColor(uint32_t initial)
{
    const QColor c = QColorDialog::getColor(toQColor(initial), owner());
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c);
}

void QtDialogService::runModal(ModalWindow& window) { window.runModalLoop(); }

void QtDialogService::yield() { QCoreApplication::processEvents(); }

}  // namespace ui

/*
 * Answers the program's requests for message boxes, text input, files and colours with Qt dialogs
 * owned by the active window. Input is translated on the way in, from program folders, Windows
 * filters and style bits, and the user's answer is translated back into program paths, result
 * codes or colours. Cancelled file and colour dialogs give nullopt, and a cancelled input box
 * gives a null string. Message boxes with long texts are widened before they are shown.
 */
#include "QtDialogService.h"

#include "BreakableText.h"
#include "Color.h"
#include "StandardDialogs.h"
#include "WindowFrame.h"
#include "platform/core/ProgramPath.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <climits>

namespace ui {

namespace {

QWidget* owner() { return QApplication::activeWindow(); }

QString nativeFolder(const QString& programFolder)
{
    if (programFolder.isEmpty())
        return {};
    const auto native = core::toNative(programFolder);
    // A folder with no native counterpart is treated like no folder at all.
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
    // Joining the file name to the folder lets the dialog open there with that name already
    // chosen.
    if (!request.fileName.isEmpty())
        dir = dir.isEmpty() ? request.fileName : dir + u'/' + request.fileName;
    QFileDialog dialog(owner(), request.title, dir, QtDialogService::qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave) {
        if (!request.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(request.defaultExtension);
        // The option is phrased the other way round from the request, hence the negation.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    prepareFileDialog(dialog, request.places);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return programPathOf(dialog.selectedFiles().value(0));
}

// The room Qt's message box gives its text: at its usual width (its soft
// limit), and at its widest (its hard limit, but never past nine tenths
// of the screen, so that the window's frame stays on it too), each less
// what the icon and the margins take.
struct TextRoom {
    int usual;
    int widest;
};

// On a screen 1920 wide the box is 500 at its usual width and 1000 at its widest; on one 1000
// wide, 500 and 900. What stands beside the text is the box's minimum width less the label's, so
// the layout is activated first to make those sizes current.
TextRoom textRoomOf(QMessageBox& box, QLabel& label, const QRect& screen)
{
    const int usual = qMin(screen.width() / 2, 500);
    const int hardLimit = screen.width() <= 1024 ? screen.width() : qMin(screen.width() - 480, 1000);
    const int widest = qMin(hardLimit, screen.width() * 9 / 10);
    box.layout()->activate();
    const int besideText = qMax(0, box.layout()->totalMinimumSize().width() - label.minimumSizeHint().width());
    return {usual - besideText, widest - besideText};
}

// A text so long that at the box's usual width it would stand taller than
// half the screen gets a wider box, up to the widest Qt makes.
void keepTallTextOnScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen)
        return;
    const QRect available = screen->availableGeometry();
    const int tallest = available.height() / 2;
    const QFontMetrics metrics = label->fontMetrics();
    const QString text = label->text();
    // The rectangle is made practically endless in height, so the result depends only on how the
    // text wraps at that width.
    const auto heightAt = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text).height();
    };
    const TextRoom room = textRoomOf(box, *label, available);
    if (room.usual <= 0 || heightAt(room.usual) <= tallest)
        return;
    // Bisects for the smallest width at which the text fits: narrow is always too narrow, and wide
    // either fits or is still the widest allowed. A text too tall even there therefore gets the
    // widest.
    int narrow = room.usual, wide = room.widest;
    while (narrow + 1 < wide) {
        const int middle = (narrow + wide) / 2;
        if (heightAt(middle) <= tallest)
            wide = middle;
        else
            narrow = middle;
    }
    label->setMinimumWidth(wide);
}

}  // namespace

QString QtDialogService::displayText(const QString& text)
{
    QString t = text;
    // Pairs go first; otherwise each would become two line breaks.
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
    // Names are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(breakableText(displayText(prompt)));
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
    // Kept in the order the style names them, because the default button is chosen by its place in
    // this list.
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
    // The masked bits hold the place times 256, so 256 selects the second button. A place beyond
    // the list sets no default here.
    const size_t defaultIndex = size_t((style & vbDefaultButtonMask) >> 8);
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    // Comes after the text, icon and buttons are set, since the measuring relies on the box's
    // finished layout.
    keepTallTextOnScreen(box);
    // A message box is answered, never minimised or maximised: its flags
    // give it neither button.
    new FrameButtonsKeeper(box);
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
    // A lone OK button counts as pressed, while a box such as Yes/No reports vbCancel although it
    // has no such button.
    return choices.size() == 1 ? choices.front().result : vbCancel;
}

QString QtDialogService::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), title, displayText(prompt), QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return QString();
    // An accepted empty text must not be null, because null is what tells the caller that the user
    // cancelled.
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
    // The colour dialog returns an invalid colour when it is cancelled.
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c);
}

void QtDialogService::runModal(ModalWindow& window) { window.runModalLoop(); }

// Handles the events that are pending and returns, so a long-running caller can keep the windows
// responsive; handlers may run inside this call.
void QtDialogService::yield() { QCoreApplication::processEvents(); }

}  // namespace ui

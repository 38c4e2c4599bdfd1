/*
 * Reads a help file whole, tests whether it is UTF-8 text, and shows it as HTML or plain text in
 * one browser window that is reused from file to file. showFile makes these checks before it
 * touches the window, so a refused file leaves the page, the title and shownFile_ as they were.
 * Until the first success browser_ is null, and the queries answer false or an empty string.
 */
#include "app/main/windows/HelpViewer.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"

#include <QStringDecoder>
#include <QTextBrowser>
#include <optional>

namespace {

// Larger files are no help text.
constexpr size_t MaxHelpBytes = 8 * 1024 * 1024;

std::optional<QString> decodeText(const std::string& bytes)
{
    // A zero byte is valid UTF-8 and would get past the decoder, so it is searched for separately.
    if (bytes.size() > MaxHelpBytes || bytes.find('\0') != std::string::npos)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    // trimmed() does not strip a byte order mark, so one left here would hide the opening '<' from
    // looksLikeHtml.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool looksLikeHtml(const QString& text)
{
    // Leading white space counts towards the 512 characters. A fragment such as "<p>Hi</p>" has
    // neither marker and is shown as plain text, tags included.
    const QString head = text.left(512).trimmed();
    return head.startsWith(u'<') && (head.contains(QStringLiteral("<html"), Qt::CaseInsensitive)
                                     || head.startsWith(QStringLiteral("<!DOCTYPE html"), Qt::CaseInsensitive));
}

}  // namespace

HelpViewer::HelpViewer() = default;
// Defined here because the unique_ptr can delete a QTextBrowser only where that type is complete.
HelpViewer::~HelpViewer() = default;

QString HelpViewer::programHelpFile() { return core::programFolder() + QStringLiteral("\\tavo.html"); }

bool HelpViewer::showFile(const QString& programPath)
{
    const auto bytes = core::readWholeFile(programPath);
    if (!bytes)
        return false;
    const auto text = decodeText(*bytes);
    if (!text)
        return false;

    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setAttribute(Qt::WA_ShowWithoutActivating);
        // Links inside the help move within it; nothing is handed to other programs.
        browser_->setOpenExternalLinks(false);
        browser_->resize(680, 600);
    }
    if (looksLikeHtml(*text))
        browser_->setHtml(*text);
    else
        browser_->setPlainText(*text);
    shownFile_ = programPath;
    // The title belongs to the document just set, so it is read only after the text has gone in.
    const QString title = browser_->documentTitle();
    browser_->setWindowTitle(title.isEmpty() ? core::fileNameOf(programPath) : title);
    browser_->show();
    browser_->raise();
    return true;
}

bool HelpViewer::isShown() const { return browser_ && browser_->isVisible(); }

QString HelpViewer::windowTitle() const { return browser_ ? browser_->windowTitle() : QString(); }

QString HelpViewer::plainText() const { return browser_ ? browser_->toPlainText() : QString(); }

void HelpViewer::close()
{
    // Closing only hides the window; the browser keeps its text for plainText() and the next
    // showFile.
    if (browser_)
        browser_->close();
}

/*
 * Presents one text box interface over two widgets: a QTextEdit when multi-line, otherwise a
 * QLineEdit. The constructor sets just one of multi_ and line_, and the methods branch on which it
 * is. Both widgets report edits to textChanged(), which decides whether Change is raised. Lock,
 * alignment and length limit are also kept in fields, from which the design state is saved.
 */
#include "TextBox.h"

#include "Twips.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

// The desktop style masks with its own bullet; a password box shows the
// character it was given instead.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar ch) : ch_(ch) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint carries the mask character as its code, so '*' is returned as 42.
        if (hint == SH_LineEdit_PasswordCharacter)
            return ch_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar ch_;
};

}  // namespace

TextBox::TextBox(Control* parent, QString name, bool multiLine) : Control(parent, std::move(name))
{
    if (multiLine) {
        multi_ = new QTextEdit;
        multi_->setAcceptRichText(false);
        // A text box has no scroll bars unless it asks for them (none here do).
        multi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(multi_, &QTextEdit::textChanged, multi_, [this] { textChanged(); });
        attach(multi_);
        // Mouse events of a QTextEdit arrive at its viewport, not at the outer widget, so the
        // viewport is watched as well.
        addEventSource(multi_->viewport());
    } else {
        line_ = new QLineEdit;
        QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { textChanged(); });
        attach(line_);
    }
}

int TextBox::TextFitWidth() const
{
    touch();
    const QString text = Text();
    const QFontMetrics metrics(multi_ ? multi_->font() : line_->font());
    int widest = 0;
    // The widest line decides, not the total: for "ab\nabcd" only "abcd" counts. The space around
    // the text, in pixels, is added before the conversion to twips.
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    int chrome = 0;
    if (multi_)
        chrome = int(2 * multi_->document()->documentMargin()) + 2 * multi_->frameWidth();
    else
        chrome = line_->width() - line_->contentsRect().width() + 8;
    // One pixel more for the text cursor's column at the end of the line.
    return toTwips(widest + chrome + 1);
}

void TextBox::textChanged()
{
    // QTextEdit also signals when only formatting changes, so the text is compared with the last
    // one seen. last_ is updated even while quiet, so that a later signal for the same text does
    // not raise Change belatedly.
    const QString now = multi_ ? multi_->toPlainText() : line_->text();
    if (now == last_)
        return;
    last_ = now;
    if (!quiet())
        Change();
}

QString TextBox::Text() const
{
    touch();
    return multi_ ? multi_->toPlainText() : line_->text();
}

void TextBox::setText(const QString& text)
{
    touch();
    QString t = text;
    // The limit cuts single-line text only: with a limit of 3, "abcde" becomes "abc", while a
    // multi-line box takes it whole.
    if (maxLength_ > 0 && !multi_ && t.size() > maxLength_)
        t.truncate(maxLength_);
    if (multi_) {
        // Windows line ends in a multi-line box.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        multi_->setPlainText(t);
        // Alignment belongs to the paragraphs, and setPlainText has just replaced them.
        applyAlignment();
    } else {
        line_->setText(t);
    }
}

void TextBox::setLocked(bool locked)
{
    touch();
    locked_ = locked;
    if (multi_)
        multi_->setReadOnly(locked);
    else
        line_->setReadOnly(locked);
}

void TextBox::setAlignment(int alignment)
{
    touch();
    alignment_ = alignment;
    applyAlignment();
}

void TextBox::applyAlignment()
{
    // Values other than right and centre fall back to left.
    const Qt::Alignment h = alignment_ == vbRightJustify ? Qt::AlignRight
                            : alignment_ == vbCenter     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    if (line_) {
        line_->setAlignment(h | Qt::AlignVCenter);
        return;
    }
    // Changing the paragraph format would signal textChanged although the text is the same. The
    // separate cursor covers the whole document and leaves the user's own selection alone.
    const QSignalBlocker block(multi_);
    QTextCursor c(multi_->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(h);
    c.mergeBlockFormat(f);
}

void TextBox::setMaxLength(int length)
{
    touch();
    maxLength_ = std::max(0, length);
    // Zero, or a negative length turned into zero, means no limit; the line edit then gets 32767,
    // its own default.
    if (line_)
        line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TextBox::setPasswordChar(const QString& ch)
{
    touch();
    if (!line_)
        return;
    line_->setEchoMode(ch.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    if (!ch.isEmpty()) {
        auto* style = new PasswordCharStyle(ch.at(0));
        // setStyle() does not take ownership, so the line edit is made the parent and the style is
        // deleted with it.
        style->setParent(line_);
        line_->setStyle(style);
    }
}

int TextBox::SelStart() const
{
    touch();
    // The cursor may stand at either end of a selection, so the selection's start is asked for
    // first: with characters 2 to 5 selected and the cursor at 5, the result is 2.
    if (line_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return multi_->textCursor().selectionStart();
}

void TextBox::setSelStart(int start)
{
    touch();
    if (line_) {
        // This drops any selection, so a caller sets SelStart first and SelLength after it.
        line_->setCursorPosition(start);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const
{
    touch();
    if (line_)
        return line_->hasSelectedText() ? int(line_->selectedText().size()) : 0;
    const QTextCursor c = multi_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::setSelLength(int length)
{
    touch();
    if (line_) {
        const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        line_->setSelection(start, length);
    } else {
        QTextCursor c = multi_->textCursor();
        const int start = c.selectionStart();
        // The first call moves anchor and cursor together, the second only the cursor: start 2 and
        // length 3 leave the anchor at 2 and the cursor at 5.
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    touch();
    return line_ ? line_->selectedText() : multi_->textCursor().selectedText();
}

void TextBox::saveDesign()
{
    Control::saveDesign();
    design_.text = multi_ ? multi_->toPlainText() : line_->text();
    design_.locked = locked_;
    design_.alignment = alignment_;
    design_.maxLength = maxLength_;
}

void TextBox::restoreDesign()
{
    Control::restoreDesign();
    // Going through the setters keeps the fields and the widget in step.
    setText(design_.text);
    setLocked(design_.locked);
    setAlignment(design_.alignment);
    setMaxLength(design_.maxLength);
}

}  // namespace ui

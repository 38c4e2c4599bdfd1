#include "Label.h"

#include "BreakableText.h"
#include "Twips.h"
#include "platform/core/ProgramPath.h"

#include <QEvent>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace ui {

namespace {

// A run of two or more ideographic spaces: in the designs such a run pads
// a text to where the next part belongs (the next line of a wrapped label,
// the far end of a one-line label), measured in the design's font.
const QRegularExpression& paddingRun()
{
    static const QRegularExpression run(QStringLiteral("\\x{3000}{2,}"));
    return run;
}

Qt::Alignment qtAlignment(int a)
{
    const Qt::Alignment h = a == vbRightJustify ? Qt::AlignRight : a == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

}  // namespace

// The label's widget: tells the label when its size or font changes, so
// that the caption can be laid out for the face and width it has, and
// shows a shortened caption whole as its tip.
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(const QString& text, std::function<void()> changed)
        : QLabel(text), changed_(std::move(changed))
    {}
    // The whole caption while the text shown is shortened; else empty.
    QString shortenedFrom;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        changed_();
    }
    void changeEvent(QEvent* e) override
    {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            changed_();
    }
    bool event(QEvent* e) override
    {
        // A tip of the program's own goes first.
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && !shortenedFrom.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), shortenedFrom, this);
            return true;
        }
        return QLabel::event(e);
    }

private:
    std::function<void()> changed_;
};

Label::Label(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    caption_ = caption;
    label_ = new LabelWidget(caption, [this] { layOutCaption(); });
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(qtAlignment(0));
    attach(label_);
}

QString Label::Caption() const
{
    touch();
    return caption_;
}

void Label::setCaption(const QString& caption)
{
    touch();
    caption_ = caption;
    layOutCaption();
}

int Label::textRoom() const
{
    int room = label_->contentsRect().width() - label_->margin() * 2;
    // A bordered label keeps its text off the border by half an "x", as
    // QLabel does when given no indent of its own.
    int indent = label_->indent();
    if (indent < 0 && label_->frameWidth())
        indent = label_->fontMetrics().horizontalAdvance(u'x') / 2 - label_->margin();
    if (indent > 0 && (label_->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        room -= indent;
    return std::max(0, room);
}

// The padding runs of the caption, laid out in the face the label has: in a
// wrapped label each run starts a new line; in a one-line label the runs
// share the width left over, so the last part ends at the right edge.
QString Label::paddedCaption() const
{
    if (!caption_.contains(paddingRun()))
        return caption_;
    const QStringList parts = caption_.split(paddingRun());
    QString shown;
    if (label_->wordWrap()) {
        shown = parts.join(u'\n');
    } else {
        const QFontMetrics metrics(label_->font());
        int used = 0;
        for (const QString& part : parts)
            used += metrics.horizontalAdvance(part);
        const int gaps = int(parts.size()) - 1;
        const int room = std::max(0, label_->contentsRect().width() - label_->margin() * 2 - used - 1);
        const int wide = std::max(1, metrics.horizontalAdvance(QChar(0x3000)));
        const int narrow = std::max(1, metrics.horizontalAdvance(u' '));
        for (int i = 0; i < parts.size(); ++i) {
            shown += parts[i];
            if (i == gaps)
                break;
            const int share = room / gaps;
            const int wides = std::max(1, share / wide);
            shown += QString(wides, QChar(0x3000));
            shown += QString(std::max(0, share - wides * wide) / narrow, u' ');
        }
    }
    return shown;
}

// The caption as shown: its padding laid out, then a one-line text wider
// than the label shortened in its middle when the label asks for a path
// ellipsis. The caption itself stays as set.
void Label::layOutCaption()
{
    QString shown = paddedCaption();
    if (breakLongRuns_ && label_->wordWrap())
        shown = breakableText(shown);
    label_->shortenedFrom.clear();
    if ((pathEllipsis_ || pathKeepsName_) && !label_->wordWrap()) {
        const QString whole = shown;
        const QFontMetrics metrics(label_->font());
        const int room = textRoom();
        shown = pathKeepsName_ ? core::elidePathKeepingName(
                    whole, [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; })
                               : metrics.elidedText(whole, Qt::ElideMiddle, room);
        if (shown != whole)
            label_->shortenedFrom = caption_;
    }
    if (label_->text() != shown)
        label_->setText(shown);
}

void Label::setAlignment(int alignment)
{
    touch();
    alignment_ = alignment;
    label_->setAlignment(qtAlignment(alignment));
    layOutCaption();
}

void Label::setBorderStyle(int style)
{
    touch();
    border_ = style;
    label_->setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
    layOutCaption();
}

bool Label::WordWrap() const
{
    touch();
    return label_->wordWrap();
}

void Label::setWordWrap(bool on)
{
    touch();
    label_->setWordWrap(on);
    layOutCaption();
}

void Label::setPathEllipsis(bool on)
{
    touch();
    pathEllipsis_ = on;
    layOutCaption();
}

void Label::setPathKeepsName(bool on)
{
    touch();
    pathKeepsName_ = on;
    layOutCaption();
}

void Label::setBreakLongRuns(bool on)
{
    touch();
    breakLongRuns_ = on;
    layOutCaption();
}

int Label::HeightForCaption() const
{
    touch();
    return toTwips(label_->heightForWidth(label_->width()));
}

void Label::saveDesign()
{
    Control::saveDesign();
    design_.caption = caption_;
    design_.alignment = alignment_;
    design_.border = border_;
    design_.wrap = label_->wordWrap();
    design_.pathEllipsis = pathEllipsis_;
    design_.breakLongRuns = breakLongRuns_;
    design_.pathKeepsName = pathKeepsName_;
}

void Label::restoreDesign()
{
    Control::restoreDesign();
    caption_ = design_.caption;
    setAlignment(design_.alignment);
    setBorderStyle(design_.border);
    label_->setWordWrap(design_.wrap);
    pathEllipsis_ = design_.pathEllipsis;
    breakLongRuns_ = design_.breakLongRuns;
    pathKeepsName_ = design_.pathKeepsName;
    layOutCaption();
}

}  // namespace ui

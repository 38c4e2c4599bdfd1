/*
 * Waits until a window has settled, then walks its visible child widgets and gathers a line for
 * each part that is cut off. Each widget is held against its parent's rectangle first; labels,
 * buttons, line edits and tree views then get a check of their own. These checks reckon the room
 * from the widget's own style, font and margins, measure the content against it, and append to one
 * shared list of faults.
 */
#include "WindowFit.h"

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTreeView>

namespace testkit {

namespace {

// The class name is added when the widget is not the control's own, such as a part inside it, so
// that the line tells the two apart. A widget without a control reads like "? (QLabel)".
QString nameOf(const QWidget* w)
{
    const ui::Control* control = ui::Control::fromWidget(w);
    QString name = control ? control->Name() : QStringLiteral("?");
    if (!control || control->widget() != w)
        name += QStringLiteral(" (%1)").arg(QString::fromLatin1(w->metaObject()->className()));
    return name;
}

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Where a label draws its text: its contents less margin and indent, as
// the label itself reckons them.
QRect labelRoom(const QLabel& label)
{
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // A negative indent means automatic: half the width of an x less the margin, and only with a
    // frame. With an x 8 wide and a margin of 1 that is 3. Without a frame it stays negative and
    // nothing is taken off below.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth())
        indent = label.fontMetrics().horizontalAdvance(u'x') / 2 - label.margin();
    if (indent > 0) {
        // The indent counts only at the edge the text is aligned to; text centred both ways keeps
        // the whole room.
        const Qt::Alignment a = label.alignment();
        if (a & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (a & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

void checkText(const QWidget* w, const QRect& room, int flags, const QString& text, QStringList& faults)
{
    // The text is laid out in the room with the given flags but not cut to it, so whatever does
    // not fit sticks out of the rectangle. Wrapped text shows this in its height, a single line in
    // its width.
    const QRect need = w->fontMetrics().boundingRect(room, flags, text);
    if (!room.contains(need)) {
        faults << QStringLiteral("%1: \"%2\" needs %3, has %4")
                      .arg(nameOf(w), text, sizeText(need.size()), sizeText(room.size()));
    }
}

void checkLabel(const QLabel& label, QStringList& faults)
{
    // A label showing a picture has no text to measure.
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return;
    // Wrapping is not part of the alignment; without the added flag a wrapped text would be
    // measured as one long line.
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    checkText(&label, labelRoom(label), flags, label.text(), faults);
}

void checkOption(const QAbstractButton& button, QStringList& faults)
{
    if (button.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.iconSize = button.iconSize();
    // Any button that is neither a push button nor a radio button is measured as a check box.
    const QStyle::SubElement element = qobject_cast<const QPushButton*>(&button) ? QStyle::SE_PushButtonContents
                                       : qobject_cast<const QRadioButton*>(&button)
                                           ? QStyle::SE_RadioButtonContents
                                           : QStyle::SE_CheckBoxContents;
    const QRect room = button.style()->subElementRect(element, &option, &button);
    // The mnemonic flag keeps the & of a shortcut from counting as a drawn character.
    checkText(&button, room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button.text(), faults);
}

// A one-line box scrolls its text sideways; what it shows must fit its height.
void checkLineEdit(const QLineEdit& edit, QStringList& faults)
{
    if (edit.displayText().isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // A box without a frame must not lose room to one.
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QMargins margins = edit.textMargins();
    const QRect room = edit.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                           .adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    // The line is centred in the box; its glyphs are what must be seen.
    const QFontMetrics metrics = edit.fontMetrics();
    // With a room starting at 3 and 20 high, and a font 15 high with an ascent of 12, the line
    // starts at 3 + (20 - 15 + 1) / 2 = 6 and the baseline is at 18.
    const int baseline = room.top() + (room.height() - metrics.height() + 1) / 2 + metrics.ascent();
    // The tight rectangle is relative to the baseline, its top usually negative, so it is moved to
    // where the text is drawn.
    const QRect ink = metrics.tightBoundingRect(edit.displayText()).translated(room.left(), baseline);
    // The edges are compared, not the heights: glyphs lower than the box are still reported when
    // their place in the line puts them past an edge.
    if (ink.top() < room.top() || ink.bottom() > room.bottom()) {
        faults << QStringLiteral("%1: \"%2\" is %3 high, the box shows %4")
                      .arg(nameOf(&edit), edit.displayText())
                      .arg(ink.height())
                      .arg(room.height());
    }
}

// Columns of a report list: all of them within the view, each as wide as
// its header and as the cells it shows.
void checkColumns(const QTreeView& view, QStringList& faults)
{
    const QHeaderView* header = view.header();
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    // The viewport is what frames and scroll bars leave over, so a vertical scroll bar can make
    // columns too wide that fitted without it.
    if (header->length() > view.viewport()->width()) {
        faults << QStringLiteral("%1: columns %2 wide in a view of %3")
                      .arg(nameOf(&view))
                      .arg(header->length())
                      .arg(view.viewport()->width());
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = model->headerData(column, Qt::Horizontal).toString();
        const int width = header->sectionSize(column);
        // With the header hidden its captions are not drawn, but the cells are still checked
        // below.
        if (!header->isHidden()) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = column;
            option.text = text;
            option.fontMetrics = header->fontMetrics();
            // The style reckons the whole section, its own margins around the caption included, so
            // the result compares directly with the section's width.
            const QSize need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
            if (need.width() > width) {
                faults << QStringLiteral("%1: header \"%2\" needs %3, has %4")
                              .arg(nameOf(&view), text)
                              .arg(need.width())
                              .arg(width);
            }
        }
        // The cast is needed because QTreeView makes this function protected, while it is public
        // in the base class. The call is virtual and still runs the tree view's own version.
        const int cells = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
        if (cells > width) {
            faults << QStringLiteral("%1: cells of \"%2\" need %3, have %4")
                          .arg(nameOf(&view), text)
                          .arg(cells)
                          .arg(width);
        }
    }
}

// Where every widget is and what it shows, to tell when a window has
// settled.
QStringList layoutOf(const QWidget* window)
{
    // A widget added or removed changes the list's length, so it counts as movement too.
    QStringList state;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QRect g = w->geometry();
        state << QStringLiteral("%1,%2,%3,%4,%5").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(w->isVisible());
    }
    return state;
}

// Lets the window finish what it does after a change, as it would before
// the user sees it: rows handed to its lists, the lists' item layouts and
// the scroll bars these call for, each a turn of the event loop after the
// one before. Settled when a few turns in a row move nothing.
void settle(const QWidget* window)
{
    QStringList before = layoutOf(window);
    // Any change sets the count back to 0: if only the first pass moves something, the loop ends
    // after the fourth. The limit of 30 passes keeps a window that never rests from hanging the
    // test; it is then measured as it stands.
    for (int pass = 0, still = 0; pass < 30 && still < 3; ++pass) {
        QCoreApplication::processEvents();
        QStringList after = layoutOf(window);
        still = after == before ? still + 1 : 0;
        before = std::move(after);
    }
}

}  // namespace

QStringList clippedParts(const ui::Form& form) { return clippedParts(*form.window()); }

QStringList clippedParts(const QWidget& shown)
{
    QStringList faults;
    const QWidget* window = &shown;
    // This comes before the list of widgets is taken, since handling events may create or delete
    // some.
    settle(window);
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A child that is a window of its own is not placed inside its parent. Visibility is asked
        // relative to the window, so a widget within a hidden container is left out as well.
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        // Geometry is in the parent's coordinates, and so is the parent's rectangle from 0,0: a
        // child at 90 that is 20 wide reaches out of a parent 100 wide. Only the direct parent is
        // looked at, as the containers between it and the window get their own turn in this loop.
        if (!w->parentWidget()->rect().contains(w->geometry())) {
            const QRect g = w->geometry();
            faults << QStringLiteral("%1: at %2,%3 %4 in %5 of %6")
                          .arg(nameOf(w))
                          .arg(g.x())
                          .arg(g.y())
                          .arg(sizeText(g.size()), sizeText(w->parentWidget()->size()), nameOf(w->parentWidget()));
        }
        // Widgets of other kinds get the check of their place only.
        if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(*label, faults);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            checkOption(*button, faults);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            checkLineEdit(*edit, faults);
        else if (const auto* view = qobject_cast<const QTreeView*>(w))
            checkColumns(*view, faults);
    }
    return faults;
}

}  // namespace testkit

/*
 * Runs a list control on two Qt views, a tree view for the report layout and a list view for the
 * others, which share one model and one selection model. The store calls back here for selection,
 * scrolling and sorted insertion. Appended rows reach the model late, so methods that turn a row
 * into a model index or read the selection flush the model first. A label edit goes from
 * StartLabelEdit through the model's editCommitted to editorClosed, and the text is written to the
 * row only after AfterLabelEdit has been raised.
 */
#include "ListView.h"

#include "ImageList.h"
#include "InPlaceEdit.h"
#include "ListModel.h"
#include "TextOrder.h"
#include "Twips.h"

#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTreeView>

namespace ui {

// The parts both Qt views share: the press that raises ItemClick, the
// selection a press leaves for a drag, and the end of an in-place edit.
template <class Base>
class ListView::Part : public Base {
public:
    explicit Part(ListView* owner) : owner_(owner) {}
    // Called by the owner's destructor, so that events during the views' teardown do not reach a
    // control that is being destroyed.
    void detach() { owner_ = nullptr; }
    // The views have their own edit triggers switched off; AllEditTriggers forces the edit all the
    // same, and this overload reports whether it began.
    bool startEdit(const QModelIndex& i) { return this->edit(i, QAbstractItemView::AllEditTriggers, nullptr); }
    bool editing() const { return this->state() == QAbstractItemView::EditingState; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Judged before the base class handles the press, which may change the selection the test
        // reads.
        holdSelection_ = pressKeepsSelection(e);
        Base::mousePressEvent(e);
        // Comes after the base class, so an ItemClick handler reads the selection as the press
        // left it.
        if (owner_)
            owner_->pressed(this, e->position().toPoint());
    }
    // The view would take the moves before a drag begins for a drag-select
    // from the press to the pointer, and narrow the rows about to be dragged
    // to the ones it crosses. The release without a drag still narrows the
    // selection to the pressed row.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (holdSelection_ && (e->buttons() & Qt::LeftButton))
            return;
        Base::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        holdSelection_ = false;
        Base::mouseReleaseEvent(e);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base class closes the editor first, so AfterLabelEdit is raised only after that.
        Base::closeEditor(editor, hint);
        if (owner_)
            owner_->editorClosed();
    }

private:
    // A plain left press on a selected row of a list that selects several:
    // the selected rows may be about to be dragged.
    bool pressKeepsSelection(const QMouseEvent* e) const
    {
        if (e->button() != Qt::LeftButton || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            || this->selectionMode() != QAbstractItemView::ExtendedSelection)
            return false;
        const QModelIndex i = this->indexAt(e->position().toPoint());
        return i.isValid() && this->selectionModel()->isSelected(i);
    }

    ListView* owner_;
    bool holdSelection_ = false;
};

class ListView::ReportView : public Part<QTreeView> {
public:
    using Part::Part;
};

// Serves the layouts other than lvwReport; applyView switches its mode, flow and icon size.
class ListView::FlowView : public Part<QListView> {
public:
    using Part::Part;
};

ListView::ListView(Control* parent, QString name) : Control(parent, std::move(name))
{
    stack_ = new QStackedWidget;
    report_ = new ReportView(this);
    flow_ = new FlowView(this);
    model_ = new ListModel(ListItems, ColumnHeaders);
    // Deleting the stack thus also deletes the model, whose destructor unhooks it from ListItems.
    model_->setParent(stack_);
    model_->iconOf = [this](const ListRowData* r) { return iconFor(r); };
    model_->isHighlighted = [this](const ListRowData* r) { return dropHighlight_.data() == r; };
    model_->editCommitted = [this](ListRowData* r, const QString& text) {
        // Takes text only for the row whose edit StartLabelEdit began, and only stores it for
        // editorClosed. Null is turned into empty, because a null text there stands for an edit
        // that was not committed.
        if (editing_.data() == r) {
            hasPendingEdit_ = true;
            pendingEdit_ = text.isNull() ? QStringLiteral("") : text;
        }
    };
    report_->setModel(model_);
    flow_->setModel(model_);
    // setModel gave each view a selection model of its own. The flow view takes over the report's,
    // so selection and current item survive a change of view; its own must be fetched before the
    // swap and deleted by hand, since Qt does not delete a replaced one.
    QItemSelectionModel* unused = flow_->selectionModel();
    flow_->setSelectionModel(report_->selectionModel());
    delete unused;

    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSortingEnabled(false);
    report_->header()->setSectionsClickable(true);
    // A stretched last section would not keep the width stored for its column.
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsMovable(false);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(flow_)}) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        // Edits begin through StartLabelEdit and not by a view's own keys or clicks, so
        // BeforeLabelEdit comes first.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setDragEnabled(false);
    }
    flow_->setUniformItemSizes(true);
    // Items are laid out in portions of 2000, so a long list does not hold up the event loop until
    // its whole layout is done.
    flow_->setLayoutMode(QListView::Batched);
    flow_->setBatchSize(2000);
    flow_->setMovement(QListView::Static);
    stack_->addWidget(report_);
    stack_->addWidget(flow_);

    // Set only once the views and the model exist, because the host functions use them.
    ListItems.setHost(this);
    ColumnHeaders.onStructureChanged = [this] { applyColumns(); };
    ColumnHeaders.onColumnChanged = [this](int column) {
        const auto& cols = ColumnHeaders.columns();
        // Columns count from 1 and header sections from 0, so column 1 resizes section 0.
        if (column >= 1 && size_t(column) <= cols.size())
            report_->header()->resizeSection(column - 1, toPixels(cols[size_t(column) - 1].width));
        model_->columnChanged(column);
    };
    // Reports the width a column has on screen, which the user may have dragged, or -1 when the
    // header has no such section.
    ColumnHeaders.liveWidth = [this](int column) {
        const auto& cols = ColumnHeaders.columns();
        if (column < 1 || column > report_->header()->count())
            return -1;
        const int px = report_->header()->sectionSize(column - 1);
        const int stored = cols[size_t(column) - 1].width;
        // While the section still has the pixel width the stored value converts to, the stored
        // value is returned. Converting the pixels back could give a slightly different number for
        // a column nobody has resized.
        return px == toPixels(stored) ? stored : toTwips(px);
    };
    QObject::connect(report_->header(), &QHeaderView::sectionClicked, stack_, [this](int logical) {
        if (!quiet())
            ColumnClick(ColumnHeaders(logical + 1));
    });

    attach(stack_);
    // Views and viewports are both registered, since focus events arrive at the view and mouse
    // events at the viewport; filterEvent sorts out the doubles.
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(flow_)}) {
        addEventSource(v);
        addEventSource(v->viewport());
    }
    applyView();
}

// The ways back into this control (the views' owner, the store's host and the column callbacks)
// are cut before the stack is deleted, because that deletion takes the views and the model with it
// and may still cause events.
ListView::~ListView()
{
    report_->detach();
    flow_->detach();
    ListItems.setHost(nullptr);
    ColumnHeaders.onStructureChanged = nullptr;
    ColumnHeaders.onColumnChanged = nullptr;
    ColumnHeaders.liveWidth = nullptr;
    delete stack_;
}

QWidget* ListView::coordinateOrigin() const { return stack_; }

QAbstractItemView* ListView::currentView() const
{
    return view_ == lvwReport ? static_cast<QAbstractItemView*>(report_) : static_cast<QAbstractItemView*>(flow_);
}

bool ListView::filterEvent(QObject* watched, QEvent* event)
{
    const bool fromView = watched == report_ || watched == flow_;
    // The focus goes to the view inside, never to the outer widget.
    if (fromView && !quiet() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        raiseFocusEvent(event);
        // False lets the view handle the focus event itself as well.
        return false;
    }
    // Mouse events reach both the view and its viewport; count the viewport's.
    if (fromView
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick))
        return false;
    return Control::filterEvent(watched, event);
}

int ListView::View() const
{
    touch();
    return view_;
}

void ListView::setView(int view)
{
    touch();
    view_ = view;
    applyView();
}

void ListView::applyView()
{
    if (view_ == lvwReport) {
        stack_->setCurrentWidget(report_);
    } else {
        if (view_ == lvwIcon) {
            // The mode is set before the other properties, since in Qt a change of mode may bring
            // its own defaults for flow, wrapping and movement.
            flow_->setViewMode(QListView::IconMode);
            flow_->setFlow(QListView::LeftToRight);
            flow_->setIconSize(QSize(32, 32));
            flow_->setWordWrap(true);
        } else {
            flow_->setViewMode(QListView::ListMode);
            // lvwList fills each column from top to bottom and then wraps into the next; the
            // remaining layout fills rows from left to right.
            flow_->setFlow(view_ == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
            flow_->setIconSize(QSize(16, 16));
            flow_->setWordWrap(false);
        }
        // In list mode each column is as wide as its widest name: one size
        // for every item would be taken from one of them and cut the rest.
        flow_->setUniformItemSizes(view_ != lvwList);
        flow_->setWrapping(true);
        flow_->setResizeMode(QListView::Adjust);
        flow_->setMovement(QListView::Static);
        stack_->setCurrentWidget(flow_);
    }
    // Has to follow each switch, or focus given to the control would go to the hidden view.
    stack_->setFocusProxy(currentView());
    // iconFor chooses the image list by view, so the rows must be drawn again.
    model_->refreshAll();
}

void ListView::applyColumns()
{
    // The reset comes first so that the header has its sections when the widths are set below. It
    // also drops the selection and the current item.
    model_->columnsChanged();
    const auto& cols = ColumnHeaders.columns();
    for (size_t i = 0; i < cols.size(); ++i)
        report_->header()->resizeSection(int(i), toPixels(cols[i].width));
}

void ListView::setHideColumnHeaders(bool hide)
{
    touch();
    hideHeaders_ = hide;
    report_->setHeaderHidden(hide);
}

void ListView::setMultiSelect(bool on)
{
    touch();
    multiSelect_ = on;
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    // Both views get the mode, since either may be shown next. ExtendedSelection also switches on
    // the held selection in Part::pressKeepsSelection.
    report_->setSelectionMode(mode);
    flow_->setSelectionMode(mode);
}

void ListView::setIcons(ImageList* images)
{
    touch();
    icons_ = images;
    model_->refreshAll();
}

void ListView::setSmallIcons(ImageList* images)
{
    touch();
    smallIcons_ = images;
    model_->refreshAll();
}

QIcon ListView::iconFor(const ListRowData* r) const
{
    if (view_ == lvwIcon)
        return icons_ ? icons_->icon(r->icon) : QIcon();
    return smallIcons_ ? smallIcons_->icon(r->smallIcon) : QIcon();
}

void ListView::setSorted(bool sorted)
{
    touch();
    sorted_ = sorted;
    // Sorts the rows present at this moment; later Add calls without an index are placed by
    // sortedInsertPosition. Switching sorting off leaves the rows where they are.
    if (sorted)
        ListItems.sort(sortKey_, sortOrder_ == lvwDescending);
}

int ListView::sortedInsertPosition(const QString& text) const
{
    // The store then appends. A row being added has only its text so far, so there is no sub-item
    // to place it by.
    if (!sorted_ || sortKey_ != 0)
        return -1;
    const bool descending = sortOrder_ == lvwDescending;
    int lo = 0, hi = ListItems.size();
    // Binary search for the first row that belongs after the text, which relies on the rows being
    // in order already. A new d among b, d, d, f: mid 2 is d, so lo becomes 3; mid 3 is f, so hi
    // becomes 3; the row goes in at 3, behind its equals.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareText(ListItems.rowAt(mid)->text, text);
        const bool after = descending ? c < 0 : c > 0;
        if (after)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

ListItem ListView::SelectedItem() const
{
    touch();
    model_->flush();
    auto* sel = report_->selectionModel();
    const QModelIndex current = sel->currentIndex();
    // The current row is preferred, whether or not it is selected; the first selected row serves
    // only when there is no current one.
    if (current.isValid())
        return ListItems.handle(model_->rowOf(current));
    const QModelIndexList rows = sel->selectedRows();
    return rows.isEmpty() ? ListItem() : ListItems.handle(model_->rowOf(rows.first()));
}

void ListView::setSelectedItem(const ListItem& item)
{
    touch();
    model_->flush();
    auto* sel = report_->selectionModel();
    ListRowData* r = item.data();
    // A handle without a row, or one from another list, clears both the selection and the current
    // item.
    if (!r || r->store != &ListItems) {
        sel->clear();
        return;
    }
    sel->setCurrentIndex(model_->indexOfRow(r), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListView::selectedCount() const
{
    touch();
    model_->flush();
    return int(report_->selectionModel()->selectedRows().size());
}

bool ListView::isRowSelected(const ListRowData* r) const
{
    model_->flush();
    const QModelIndex i = model_->indexOfRow(r);
    return i.isValid() && report_->selectionModel()->isSelected(i);
}

// In a single-selection list, selecting a row makes it current and replaces the old selection.
// With multiple selection the row is added to the others.
void ListView::setRowSelected(ListRowData* r, bool selected)
{
    touch();
    model_->flush();
    const QModelIndex i = model_->indexOfRow(r);
    if (!i.isValid())
        return;
    auto* sel = report_->selectionModel();
    if (!selected) {
        sel->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    } else if (!multiSelect_) {
        sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        sel->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The first row selected also becomes current, so SelectedItem has an answer; NoUpdate
        // keeps the selection just made untouched.
        if (!sel->currentIndex().isValid())
            sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
}

void ListView::ensureRowVisible(ListRowData* r)
{
    touch();
    // Without the flush a row added a moment ago would have no index, and the call would do
    // nothing.
    model_->flush();
    const QModelIndex i = model_->indexOfRow(r);
    if (i.isValid())
        currentView()->scrollTo(i, QAbstractItemView::EnsureVisible);
}

ListItem ListView::DropHighlight() const
{
    touch();
    return dropHighlight_;
}

void ListView::setDropHighlight(const ListItem& item)
{
    touch();
    model_->flush();
    ListRowData* old = dropHighlight_.data();
    ListRowData* r = item.data();
    dropHighlight_ = (r && r->store == &ListItems) ? item : ListItem();
    // The highlight is switched before the rows are reported, because the model asks isHighlighted
    // when the views redraw them. Setting the same row again reports nothing.
    if (old != r) {
        if (old)
            model_->changed(ListItems.positionOf(old));
        if (dropHighlight_.data())
            model_->changed(ListItems.positionOf(dropHighlight_.data()));
    }
}

ListItem ListView::HitTest(int x, int y) const
{
    touch();
    model_->flush();
    QAbstractItemView* v = currentView();
    const QPoint widgetPos = fromEventUnits(QPoint(x, y));
    QPoint vp = v->viewport()->mapFrom(stack_, widgetPos);
    // A point over the header or a scroll bar lies outside the viewport and hits no row.
    if (!v->viewport()->rect().contains(vp))
        return {};
    if (view_ == lvwReport)
        vp.setX(1);
    return ListItems.handle(model_->rowOf(v->indexAt(vp)));
}

void ListView::pressed(QAbstractItemView* view, QPoint viewportPos)
{
    // Presses are passed on only from the view on show and while the control is not quiet; a press
    // on empty space raises nothing.
    if (quiet() || view != currentView())
        return;
    const QModelIndex i = view->indexAt(viewportPos);
    if (i.isValid())
        ItemClick(ListItems.handle(model_->rowOf(i)));
}

void ListView::StartLabelEdit()
{
    touch();
    model_->flush();
    const ListItem item = SelectedItem();
    if (!item)
        return;
    bool cancel = false;
    BeforeLabelEdit(cancel);
    // The handler may have removed the row, so the handle is tested again.
    if (cancel || !item.isValid())
        return;
    // Set before the editor opens, because editCommitted compares its row with this handle.
    editing_ = item;
    hasPendingEdit_ = false;
    const QModelIndex i = model_->indexOfRow(item.data());
    currentView()->scrollTo(i);
    const bool started = view_ == lvwReport ? report_->startEdit(i) : flow_->startEdit(i);
    // No editor opened, so no editorClosed will follow to clear the handle.
    if (!started)
        editing_ = ListItem();
}

void ListView::editorClosed()
{
    // The edit state is copied and cleared before the event is raised, so a handler that starts
    // another edit does not have it wiped when this call goes on.
    const ListItem item = editing_;
    editing_ = ListItem();
    const bool committed = hasPendingEdit_;
    hasPendingEdit_ = false;
    if (!item.isValid())
        return;
    bool cancel = false;
    // A null text tells the handler that nothing was committed, while an empty one is a label the
    // user cleared.
    QString text = committed ? pendingEdit_ : QString();
    AfterLabelEdit(cancel, text);
    // The row is tested once more, as the handler may have removed it. The copy is needed because
    // setText is not const.
    if (!cancel && !text.isNull() && item.isValid())
        ListItem(item).setText(text);
}

bool ListView::isLabelEditing() const
{
    // Once the edited row is gone the answer is false, whatever state the view reports.
    if (!editing_.isValid())
        return false;
    return view_ == lvwReport ? report_->editing() : flow_->editing();
}

void ListView::setLabelEditText(const QString& text) { setInPlaceEditText(currentView()->viewport(), text); }

void ListView::endLabelEdit(bool commit) { endInPlaceEdit(currentView()->viewport(), commit); }

// Rows are not part of the saved design; restoreDesign starts with an empty list.
void ListView::saveDesign()
{
    Control::saveDesign();
    design_.columns = ColumnHeaders.columns();
    design_.view = view_;
    design_.multiSelect = multiSelect_;
    design_.sorted = sorted_;
    design_.hideHeaders = hideHeaders_;
    design_.sortKey = sortKey_;
    design_.sortOrder = sortOrder_;
}

void ListView::restoreDesign()
{
    editing_ = ListItem();
    dropHighlight_ = ListItem();
    ListItems.Clear();
    // Assigned straight to the collection's vector, so applyColumns is called to bring the model
    // and the header widths into step.
    ColumnHeaders.columns() = design_.columns;
    applyColumns();
    // The sort settings are set directly and without a sort, since the list is empty here. They
    // then govern the rows added later.
    sorted_ = design_.sorted;
    sortKey_ = design_.sortKey;
    sortOrder_ = design_.sortOrder;
    setMultiSelect(design_.multiSelect);
    setHideColumnHeaders(design_.hideHeaders);
    view_ = design_.view;
    applyView();
    Control::restoreDesign();
}

}  // namespace ui

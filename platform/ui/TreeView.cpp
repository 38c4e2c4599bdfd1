#include "TreeView.h"

#include "ImageList.h"
#include "InPlaceEdit.h"
#include "TreeModel.h"
#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>

namespace ui {

class TreeView::View : public QTreeView {
public:
    explicit View(TreeView* owner) : owner_(owner) {}
    void detach() { owner_ = nullptr; }
    bool startEdit(const QModelIndex& i)
    {
        const QScopedValueRollback within(focusWithEditor, true);
        return edit(i, AllEditTriggers, nullptr);
    }
    // The focus passing between the tree and its own in-place editor stays
    // within the control: no LostFocus when the editor opens, no GotFocus
    // when the view takes the focus back as the edit ends.
    bool focusWithEditor = false;
    bool editing() const { return state() == EditingState; }

protected:
    // Beyond the column's end the view finds no row, and would drop the
    // selection at the release: it gets the row's end instead.
    void mousePressEvent(QMouseEvent* e) override
    {
        onRow(e, [this](QMouseEvent* r) { QTreeView::mousePressEvent(r); });
        if (owner_)
            owner_->pressed(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        onRow(e, [this](QMouseEvent* r) { QTreeView::mouseReleaseEvent(r); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        onRow(e, [this](QMouseEvent* r) { QTreeView::mouseDoubleClickEvent(r); });
    }
    // The key handlers have run by now: only the view's own move counts.
    void keyPressEvent(QKeyEvent* e) override
    {
        const QPersistentModelIndex before = currentIndex();
        QTreeView::keyPressEvent(e);
        if (owner_)
            owner_->keySelected(before);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        {
            // The view takes back the focus its editor had.
            const QScopedValueRollback within(focusWithEditor, true);
            QTreeView::closeEditor(editor, hint);
        }
        if (owner_)
            owner_->editorClosed(hint != QAbstractItemDelegate::RevertModelCache);
    }

private:
    template <class Handle>
    void onRow(QMouseEvent* e, Handle handle)
    {
        const QPoint p = e->position().toPoint();
        const QPoint inColumn = owner_ ? owner_->intoColumn(p) : p;
        if (inColumn == p) {
            handle(e);
            return;
        }
        QMouseEvent moved(e->type(), inColumn, e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                          e->pointingDevice());
        moved.setTimestamp(e->timestamp());
        handle(&moved);
        e->setAccepted(moved.isAccepted());
    }

    TreeView* owner_;
};

TreeView::TreeView(Control* parent, QString name) : Control(parent, std::move(name))
{
    view_ = new View(this);
    model_ = new TreeModel(Nodes);
    model_->setParent(view_);
    model_->iconOf = [this](const NodeData* d) { return iconFor(d); };
    model_->isHighlighted = [this](const NodeData* d) { return dropHighlight_.data() == d; };
    model_->editCommitted = [this](NodeData* d, const QString& text) {
        if (editing_.data() == d) {
            hasPendingEdit_ = true;
            pendingEdit_ = text.isNull() ? QStringLiteral("") : text;
        }
    };
    view_->setModel(model_);
    view_->setHeaderHidden(true);
    // One column as wide as its widest row, so that deep folders, which run
    // past the right edge, get a horizontal scroll bar instead of being cut.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setUniformRowHeights(true);
    view_->setRootIsDecorated(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setDragEnabled(false);
    view_->setExpandsOnDoubleClick(true);
    Nodes.setHost(this);
    attach(view_);
    addEventSource(view_->viewport());

    QObject::connect(view_, &QTreeView::expanded, view_,
                     [this](const QModelIndex& i) { viewExpanded(TreeModel::nodeAt(i), true); });
    QObject::connect(view_, &QTreeView::collapsed, view_,
                     [this](const QModelIndex& i) { viewExpanded(TreeModel::nodeAt(i), false); });
    QObject::connect(model_, &QAbstractItemModel::rowsInserted, view_, [this](const QModelIndex& parent, int, int) {
        NodeData* p = TreeModel::nodeAt(parent);
        if (p && p->expanded && !view_->isExpanded(parent)) {
            syncing_ = true;
            view_->expand(parent);
            syncing_ = false;
        }
    });
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         for (const QModelIndex& i : selected.indexes())
                             model_->refresh(TreeModel::nodeAt(i));
                         for (const QModelIndex& i : deselected.indexes())
                             model_->refresh(TreeModel::nodeAt(i));
                     });
}

TreeView::~TreeView()
{
    view_->detach();
    Nodes.setHost(nullptr);
    delete view_;
}

QTreeView* TreeView::view() const { return view_; }

QIcon TreeView::iconFor(const NodeData* d) const
{
    if (!images_)
        return {};
    int image = d->image;
    if (d->expanded && d->expandedImage > 0)
        image = d->expandedImage;
    if (d->selectedImage > 0 && isNodeSelected(d))
        image = d->selectedImage;
    return images_->icon(image);
}

void TreeView::setImageList(ImageList* images)
{
    touch();
    images_ = images;
    view_->viewport()->update();
}

Node TreeView::SelectedItem() const
{
    touch();
    auto* sel = view_->selectionModel();
    const QModelIndex current = sel->currentIndex();
    if (current.isValid() && sel->isSelected(current))
        return Nodes.handle(TreeModel::nodeAt(current));
    const QModelIndexList list = sel->selectedIndexes();
    return list.isEmpty() ? Node() : Nodes.handle(TreeModel::nodeAt(list.first()));
}

void TreeView::setSelectedItem(const Node& node)
{
    touch();
    NodeData* d = node.data();
    if (!d || d->store != &Nodes) {
        view_->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model_->indexOf(d);
    view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(i);
}

bool TreeView::isNodeSelected(const NodeData* node) const
{
    return node && node->pos >= 0 && view_->selectionModel()->isSelected(model_->indexOf(node));
}

void TreeView::setNodeSelected(NodeData* node, bool selected)
{
    if (selected)
        setSelectedItem(Nodes.handle(node));
    else if (isNodeSelected(node))
        view_->selectionModel()->clearSelection();
}

Node TreeView::DropHighlight() const
{
    touch();
    return dropHighlight_;
}

void TreeView::setDropHighlight(const Node& node)
{
    touch();
    NodeData* old = dropHighlight_.data();
    NodeData* d = node.data();
    dropHighlight_ = (d && d->store == &Nodes) ? node : Node();
    if (old != d) {
        model_->refresh(old);
        model_->refresh(dropHighlight_.data());
    }
}

Node TreeView::HitTest(int x, int y) const
{
    touch();
    const QPoint widgetPos = fromEventUnits(QPoint(x, y));
    const QPoint vp = view_->viewport()->mapFrom(view_, widgetPos);
    if (!view_->viewport()->rect().contains(vp))
        return {};
    return Nodes.handle(TreeModel::nodeAt(rowAt(vp)));
}

QPoint TreeView::intoColumn(QPoint viewportPos) const
{
    // The column is as wide as its widest row, which may end short of the
    // viewport's right edge: the rest of the row still belongs to its node.
    const int columnRight = view_->header()->sectionViewportPosition(0) + view_->header()->sectionSize(0) - 1;
    return QPoint(std::min(viewportPos.x(), columnRight), viewportPos.y());
}

// The indentation left of a node belongs to its row as well.
QModelIndex TreeView::rowAt(QPoint viewportPos) const { return view_->indexAt(intoColumn(viewportPos)); }

bool TreeView::onExpandButton(const QModelIndex& i, QPoint viewportPos) const
{
    if (!model_->hasChildren(i) || (!view_->rootIsDecorated() && !i.parent().isValid()))
        return false;
    // The button fills the indentation step just left of the node's picture and text.
    const int left = view_->visualRect(i).left();
    return viewportPos.x() < left && viewportPos.x() >= left - view_->indentation();
}

void TreeView::setSorted(bool sorted)
{
    touch();
    if (sorted)
        Nodes.sortRoots();
}

void TreeView::setNodeExpanded(NodeData* d, bool expanded)
{
    touch();
    if (d->expanded == expanded)
        return;
    d->expanded = expanded;
    const Node node = Nodes.handle(d);
    if (!d->children.empty()) {
        if (expanded)
            Expand(node);
        else
            Collapse(node);
    }
    if (!node.isValid())
        return;
    syncing_ = true;
    const QModelIndex i = model_->indexOf(d);
    if (expanded)
        view_->expand(i);
    else
        view_->collapse(i);
    syncing_ = false;
    model_->refresh(d);
}

void TreeView::viewExpanded(NodeData* d, bool expanded)
{
    if (syncing_ || !d || d->expanded == expanded || quiet())
        return;
    d->expanded = expanded;
    model_->refresh(d);
    if (expanded)
        Expand(Nodes.handle(d));
    else
        Collapse(Nodes.handle(d));
}

bool TreeView::ensureNodeVisible(NodeData* d)
{
    touch();
    std::vector<NodeData*> chain;
    for (NodeData* p = d->parent; p; p = p->parent)
        chain.push_back(p);
    bool changed = false;
    const Node node = Nodes.handle(d);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!(*it)->expanded) {
            setNodeExpanded(*it, true);
            changed = true;
        }
        if (!node.isValid())
            return changed;
    }
    const QModelIndex i = model_->indexOf(d);
    // Shown means its whole row height is in view: a text wider than the
    // tree never fits, and would otherwise count as never shown.
    const QRect r = view_->visualRect(i);
    const QRect area = view_->viewport()->rect();
    if (r.isValid() && r.top() >= area.top() && r.bottom() <= area.bottom())
        return changed;
    view_->scrollTo(i, QAbstractItemView::EnsureVisible);
    return true;
}

// A press anywhere on a node's row is a press on the node, but for its
// expand button, which only opens or closes it.
void TreeView::pressed(QPoint viewportPos)
{
    if (quiet())
        return;
    const QModelIndex i = rowAt(viewportPos);
    if (!i.isValid() || onExpandButton(i, viewportPos))
        return;
    // The view itself selects nothing for a press beside a childless node's text.
    QItemSelectionModel* selection = view_->selectionModel();
    if (selection->currentIndex() != i || !selection->isSelected(i))
        selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    NodeClick(Nodes.handle(TreeModel::nodeAt(i)));
}

// A node that the keyboard selects (arrow keys, Home, End, the page keys, a
// typed letter) is clicked as a press on it would click it.
void TreeView::keySelected(const QModelIndex& before)
{
    if (quiet())
        return;
    const QModelIndex now = view_->currentIndex();
    if (!now.isValid() || now == before || !view_->selectionModel()->isSelected(now))
        return;
    const QScopedValueRollback byKeys(clickedByKeys_, true);
    NodeClick(Nodes.handle(TreeModel::nodeAt(now)));
}

void TreeView::StartLabelEdit()
{
    touch();
    const Node node = SelectedItem();
    if (!node)
        return;
    bool cancel = false;
    BeforeLabelEdit(cancel);
    if (cancel || !node.isValid())
        return;
    editing_ = node;
    hasPendingEdit_ = false;
    const QModelIndex i = model_->indexOf(node.data());
    view_->scrollTo(i);
    if (!view_->startEdit(i))
        editing_ = Node();
}

void TreeView::editorClosed(bool closedByCommit)
{
    // The view closes an open editor when the node it edits (or the current
    // one) is being removed. The handler may change the nodes itself, so it
    // runs once the removal is complete, and not at all when its node went.
    if (model_->isRemoving()) {
        QMetaObject::invokeMethod(
            view_, [this, closedByCommit] { editorClosed(closedByCommit); }, Qt::QueuedConnection);
        return;
    }
    const Node node = editing_;
    editing_ = Node();
    const bool committed = hasPendingEdit_;
    hasPendingEdit_ = false;
    if (!node.isValid())
        return;
    bool cancel = false;
    QString text = committed ? pendingEdit_ : QString();
    AfterLabelEdit(cancel, text);
    if (!cancel && !text.isNull() && node.isValid())
        Node(node).setText(text);
}

bool TreeView::filterEvent(QObject* watched, QEvent* event)
{
    if (view_ && view_->focusWithEditor && watched == view_
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        return false;
    return Control::filterEvent(watched, event);
}

bool TreeView::isLabelEditing() const { return editing_.isValid() && view_->editing(); }

void TreeView::setLabelEditText(const QString& text) { setInPlaceEditText(view_->viewport(), text); }

void TreeView::endLabelEdit(bool commit) { endInPlaceEdit(view_->viewport(), commit); }

void TreeView::saveDesign() { Control::saveDesign(); }

void TreeView::restoreDesign()
{
    editing_ = Node();
    dropHighlight_ = Node();
    Nodes.Clear();
    Control::restoreDesign();
}

}  // namespace ui

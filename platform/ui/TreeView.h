#pragma once
// A tree view over its own node store (the Nodes collection). Two trees
// that show the same folders each hold their own nodes; the windows add
// every node to both.
//
// Events: Expand and Collapse when a node opens or closes, by the user or by
// Node::setExpanded; NodeClick after a press anywhere on a node's row but its
// expand button (after MouseDown, before MouseUp, with the node already
// selected), and after a key that selected another node (after KeyDown; no
// mouse event follows); BeforeLabelEdit and
// AfterLabelEdit around an in-place edit begun by StartLabelEdit.
// AfterLabelEdit gets the typed text, or a null QString when the user
// pressed Esc; setting cancel keeps the node's old text. The focus passing
// to the in-place editor and back raises no LostFocus and no GotFocus.
#include "Control.h"
#include "Node.h"
#include "NodeStore.h"

class QModelIndex;
class QTreeView;

namespace ui {

class ImageList;
class TreeModel;

class TreeView : public Control, private NodeHost {
public:
    TreeView(Control* parent, QString name);
    ~TreeView() override;

    NodeStore Nodes;

    Node SelectedItem() const;
    void setSelectedItem(const Node& node);
    Node DropHighlight() const;
    void setDropHighlight(const Node& node);  // a null node clears it
    // The node in the row at (x, y), in the control's event coordinates.
    Node HitTest(int x, int y) const;
    // Edits the selected node's text in place.
    void StartLabelEdit();
    void setImageList(ImageList* images);
    ImageList* imageList() const { return images_; }
    QString PathSeparator() const { return Nodes.PathSeparator(); }
    void setPathSeparator(const QString& separator) { Nodes.setPathSeparator(separator); }
    // Sorts the top-level nodes by text (one-shot, as Node::setSorted).
    void setSorted(bool sorted);

    Event<Node> Expand, Collapse, NodeClick;
    // While NodeClick runs: whether a key selected the node, so that no
    // release follows to list it.
    bool nodeClickedByKeys() const { return clickedByKeys_; }
    Event<bool&> BeforeLabelEdit;
    Event<bool&, QString&> AfterLabelEdit;

    // For tests: the in-place editor as the user drives it.
    bool isLabelEditing() const;
    void setLabelEditText(const QString& text);
    // Ends the edit as Enter (commit) or Esc does, and lets the pending events run.
    void endLabelEdit(bool commit);

    QTreeView* view() const;
    TreeModel* model() const { return model_; }

    bool filterEvent(QObject* watched, QEvent* event) override;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    class View;
    friend class View;
    // NodeHost
    void touchHost() const override { touch(); }
    void setNodeExpanded(NodeData* node, bool expanded) override;
    bool isNodeSelected(const NodeData* node) const override;
    void setNodeSelected(NodeData* node, bool selected) override;
    bool ensureNodeVisible(NodeData* node) override;

    QIcon iconFor(const NodeData* node) const;
    void viewExpanded(NodeData* node, bool expanded);
    // The row's node for a point anywhere across its row.
    QModelIndex rowAt(QPoint viewportPos) const;
    QPoint intoColumn(QPoint viewportPos) const;
    bool onExpandButton(const QModelIndex& i, QPoint viewportPos) const;
    void pressed(QPoint viewportPos);
    void keySelected(const QModelIndex& before);
    void editorClosed(bool committed);

    View* view_ = nullptr;
    TreeModel* model_ = nullptr;
    ImageList* images_ = nullptr;
    Node dropHighlight_;
    Node editing_;
    bool syncing_ = false;
    bool clickedByKeys_ = false;
    bool hasPendingEdit_ = false;
    QString pendingEdit_;
};

}  // namespace ui

#pragma once
// A list view: rows with a text, a key, sub-items and icons, shown as a
// report (columns with headers) or as a list (names flowing in columns),
// small icons or large icons.
//
// Sorting is one-shot, as the windows use it: set SortKey and SortOrder,
// then Sorted = true sorts the rows by the text of that column; while
// Sorted stays true, rows added without a position go to their sorted place
// (by row text); rows the program places itself stay where it puts them.
//
// With MultiSelect, a plain press on a selected row keeps the selection
// while the button is held, so that a drag carries every selected row; a
// release without a drag narrows it to that row. Ctrl and Shift clicks
// select as usual.
//
// Events: ItemClick after a press on a row (after MouseDown, with the row
// already selected), ColumnClick, and Before/AfterLabelEdit around an
// in-place edit begun by StartLabelEdit (AfterLabelEdit gets the typed text,
// or a null QString for Esc; setting cancel keeps the old text).
#include "ColumnHeaderCollection.h"
#include "Control.h"
#include "ListItem.h"
#include "ListItemStore.h"

class QAbstractItemView;
class QStackedWidget;

namespace ui {

class ImageList;
class ListModel;

enum ListViewMode : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

class ListView : public Control, private ListHost {
public:
    ListView(Control* parent, QString name);
    ~ListView() override;

    ListItemStore ListItems;
    ColumnHeaderCollection ColumnHeaders;

    int View() const;
    void setView(int view);
    ListItem SelectedItem() const;
    void setSelectedItem(const ListItem& item);
    ListItem DropHighlight() const;
    void setDropHighlight(const ListItem& item);   // a null item clears it
    // The row at (x, y) in the control's event coordinates; in the report
    // view the whole width of a row counts.
    ListItem HitTest(int x, int y) const;
    void StartLabelEdit();
    bool MultiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);
    int SortKey() const { return sortKey_; }
    void setSortKey(int column) { sortKey_ = column; }
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);
    bool HideColumnHeaders() const { return hideHeaders_; }
    void setHideColumnHeaders(bool hide);
    void setIcons(ImageList* images);
    void setSmallIcons(ImageList* images);
    // Number of selected rows.
    int selectedCount() const;

    Event<ListItem> ItemClick;
    Event<ColumnHeader> ColumnClick;
    Event<bool&> BeforeLabelEdit;
    Event<bool&, QString&> AfterLabelEdit;

    // For tests: the in-place editor as the user drives it.
    bool isLabelEditing() const;
    void setLabelEditText(const QString& text);
    // Ends the edit as Enter (commit) or Esc does, and lets the pending events run.
    void endLabelEdit(bool commit);

    // The Qt view showing the list now (report or flow view).
    QAbstractItemView* currentView() const;
    ListModel* model() const { return model_; }
    QWidget* coordinateOrigin() const override;
    bool filterEvent(QObject* watched, QEvent* event) override;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    template <class Base>
    class Part;
    class ReportView;
    class FlowView;
    // ListHost
    void touchHost() const override { touch(); }
    bool isRowSelected(const ListRowData* row) const override;
    void setRowSelected(ListRowData* row, bool selected) override;
    void ensureRowVisible(ListRowData* row) override;
    int sortedInsertPosition(const QString& text) const override;

    QIcon iconFor(const ListRowData* row) const;
    void applyColumns();
    void applyView();
    void pressed(QAbstractItemView* view, QPoint viewportPos);
    void editorClosed();

    QStackedWidget* stack_ = nullptr;
    ReportView* report_ = nullptr;
    FlowView* flow_ = nullptr;
    ListModel* model_ = nullptr;
    ImageList* icons_ = nullptr;
    ImageList* smallIcons_ = nullptr;
    int view_ = lvwIcon;
    bool multiSelect_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool sorted_ = false;
    bool hideHeaders_ = false;
    ListItem dropHighlight_;
    ListItem editing_;
    bool hasPendingEdit_ = false;
    QString pendingEdit_;
    struct Design {
        std::vector<ColumnData> columns;
        int view = lvwIcon;
        bool multiSelect = false, sorted = false, hideHeaders = false;
        int sortKey = 0, sortOrder = 0;
    } design_;
};

}  // namespace ui

#pragma once
// A handle on a row of a list view: valid while the row exists, "no row"
// once it has been removed (on a handle without a row, properties read
// empty and changes do nothing).
#include <QString>
#include <memory>

namespace ui {

struct ListRowData;

class ListItem {
public:
    ListItem() = default;

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool operator==(const ListItem& other) const;
    bool operator!=(const ListItem& other) const { return !(*this == other); }

    int Index() const;   // 1-based position in the list
    QString Key() const;
    void setKey(const QString& key);   // throws UiError 35602 when another row has it
    QString Text() const;
    void setText(const QString& text);
    QString Tag() const;
    void setTag(const QString& tag);
    int Icon() const;
    void setIcon(int image);
    int SmallIcon() const;
    void setSmallIcon(int image);
    // Sub-item i (1 for the second column...); "" when never set.
    QString SubItems(int i) const;
    void setSubItem(int i, const QString& text);
    bool Selected() const;
    void setSelected(bool selected);
    void EnsureVisible();

    ListRowData* data() const;

private:
    friend class ListItemStore;
    explicit ListItem(const std::shared_ptr<ListRowData>& d) : d_(d) {}
    std::weak_ptr<ListRowData> d_;
};

}  // namespace ui

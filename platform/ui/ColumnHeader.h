#pragma once
// A handle on a column header of a list view (ColumnHeaders(i)).
#include <QString>

namespace ui {

class ColumnHeaderCollection;

enum ColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

class ColumnHeader {
public:
    ColumnHeader() = default;
    ColumnHeader(ColumnHeaderCollection* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    int Index() const { return isValid() ? index_ : 0; }   // 1-based
    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    int Width() const;   // twips (the user may have dragged it)
    void setWidth(int twips);
    int Alignment() const;
    void setAlignment(int alignment);

private:
    ColumnHeaderCollection* owner_ = nullptr;
    int index_ = 0;
};

}  // namespace ui

#pragma once
// The warp paths (favourite folders), held in three places that always
// agree: the path box (item 0 its heading, items 1..n the paths in the
// order they were added) and the two "ワープ" menu arrays of the pop-up
// menus (element k the path of item k + 1). With no path, element 0 of each
// array is the empty entry. Paths need be neither unique nor existing.
#include <QString>
#include <QStringList>

namespace ui {
class ComboBox;
class MenuArray;
}

class WarpPathList {
public:
    static inline const QString Heading = QStringLiteral("選択されたパス");
    // The empty entry as the window starts: full-width parentheses in the
    // file menu, half-width in the folder menu; after a deletion has
    // removed every path, full-width in both.
    static inline const QString EmptyEntry = QStringLiteral("（なし）");
    static inline const QString EmptyEntry2 = QStringLiteral("(なし)");

    WarpPathList(ui::ComboBox& combo, ui::MenuArray& menu, ui::MenuArray& menu2)
        : combo_(combo), menu_(menu), menu2_(menu2)
    {
    }

    // The number of paths (path box items less the heading).
    int count() const;
    // The path box's items 1..n that are not empty: what the settings file keeps.
    QStringList paths() const;

    // Adds a path after the last: into element 0 of both arrays when the
    // list is empty, else into a new element n; then as the last item.
    void append(const QString& path);
    // The list as the window starts, then each non-empty path appended in
    // order (what the settings reader does).
    void setPaths(const QStringList& paths);

    // Removes path box item index (1..n; the heading stays); the menus
    // follow at the next rebuildMenus().
    void removeItem(int index);
    // Rebuilds both arrays from the path box: every element but 0 goes;
    // with no path both empty entries read "（なし）", else element k of
    // each carries item k + 1.
    void rebuildMenus();

    ui::ComboBox& combo() const { return combo_; }

private:
    void dropLoadedElements();

    ui::ComboBox& combo_;
    ui::MenuArray& menu_;
    ui::MenuArray& menu2_;
};

#pragma once
// Pop-up menus without a pointer: the test says, in order, which item each
// pop-up picks (by caption or name, or none). The item's Click handler runs
// before PopupMenu returns, as with a real menu. A pop-up the script did not
// expect, or an item that is missing, hidden or disabled, fails the test and
// picks nothing.
//
//   testkit::ScriptedPopups popups;
//   popups.expectPopup("mnupopup2", "最新の情報に更新");
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/PopupMenus.h"

namespace ui {
class Menu;
}

namespace testkit {

class ScriptedPopups {
public:
    struct Shown {
        QString menu;        // name of the menu popped up
        QStringList items;   // captions of its visible items, "(disabled)" after unpickable ones
        QString picked;      // caption of the item picked, empty for none
    };

    ScriptedPopups();    // installs itself
    ~ScriptedPopups();   // puts the previous chooser back; fails for picks never used
    ScriptedPopups(const ScriptedPopups&) = delete;
    ScriptedPopups& operator=(const ScriptedPopups&) = delete;

    // item empty: the user closes the menu without a choice.
    void expectPopup(const QString& menuName, const QString& item);
    const std::vector<Shown>& log() const { return log_; }

private:
    ui::Menu* choose(ui::Menu& menu);

    struct Pick {
        QString menu, item;
    };
    std::deque<Pick> picks_;
    std::vector<Shown> log_;
    ui::PopupMenus::Chooser previous_;
};

}  // namespace testkit

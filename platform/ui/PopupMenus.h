#pragma once
// Pop-up menus: shown at the pointer, returning only after the chosen item's
// Click handler has run. Tests install a chooser that picks an item (or none)
// instead of opening a menu.
#include <functional>

#include <QString>

namespace ui {

class Menu;

class PopupMenus {
public:
    // Returns the item to pick under menu, or nullptr for none.
    using Chooser = std::function<Menu*(Menu& menu)>;

    // Installs a chooser; an empty one goes back to real menus. Returns the previous.
    static Chooser setChooser(Chooser chooser);
    // Shows menu's items and runs the Click of the chosen one.
    static void popup(Menu& menu);
    // True while a pop-up menu is open.
    static bool isOpen();
    // The item under menu (at any depth) with that caption or name.
    static Menu* findItem(Menu& menu, const QString& captionOrName);
};

}  // namespace ui

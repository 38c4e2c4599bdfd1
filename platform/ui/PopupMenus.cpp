/*
 * Runs a pop-up menu, or an installed chooser in its place, and raises the click of the chosen
 * item if it can be picked.
 */
#include "PopupMenus.h"

#include "Menu.h"

#include <QCursor>
#include <QMenu>

namespace ui {

namespace {

PopupMenus::Chooser& chooser()
{
    static PopupMenus::Chooser c;
    return c;
}

int gOpen = 0;

}  // namespace

PopupMenus::Chooser PopupMenus::setChooser(Chooser c)
{
    Chooser previous = std::move(chooser());
    chooser() = std::move(c);
    return previous;
}

bool PopupMenus::isOpen() { return gOpen > 0; }

void PopupMenus::popup(Menu& menu)
{
    Menu* chosen = nullptr;
    ++gOpen;
    try {
        if (chooser()) {
            chosen = chooser()(menu);
        } else {
            chosen = Menu::fromAction(menu.submenu()->exec(QCursor::pos()));
        }
    } catch (...) {
        --gOpen;
        throw;
    }
    // The count drops before the click is raised, so isOpen does not count this menu while the
    // handler runs.
    --gOpen;
    if (chosen && chosen->isPickable())
        chosen->raiseClick();
}

// Searches depth first: an item is tested before its own sub-items, and those before its next
// sibling. The first match wins when captions repeat.
Menu* PopupMenus::findItem(Menu& menu, const QString& captionOrName)
{
    for (Menu* item : menu.items()) {
        if (item->Caption() == captionOrName || item->Name() == captionOrName)
            return item;
        if (Menu* inner = findItem(*item, captionOrName))
            return inner;
    }
    return nullptr;
}

}  // namespace ui

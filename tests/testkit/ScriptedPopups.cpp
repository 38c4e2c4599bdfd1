/*
 * Answers pop-up menus from a queue of picks, through a chooser installed in ui::PopupMenus for
 * the life of the object. A menu shown while picks remain uses up the front one, and the menu's
 * name and then the item are checked against it. What the menu offered is logged on the failing
 * paths too, so a test can still read it after a mismatch. The chooser captures this, so two of
 * these alive at once must be destroyed in reverse order of creation for the right chooser to come
 * back.
 */
#include "tests/testkit/ScriptedPopups.h"

#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

namespace testkit {

namespace {

// Submenus are flattened into paths: a menu "View" holding "Icons" gives "View >" and then "View >
// Icons". A hidden submenu is skipped with all it holds.
void listItems(ui::Menu& menu, const QString& prefix, QStringList& out)
{
    for (ui::Menu* item : menu.items()) {
        if (!item->Visible())
            continue;
        QString text = prefix + item->Caption();
        if (!item->items().empty()) {
            out << text + QStringLiteral(" >");
            listItems(*item, text + QStringLiteral(" > "), out);
            continue;
        }
        if (!item->isSeparator() && !item->isPickable())
            text += QStringLiteral(" (disabled)");
        out << text;
    }
}

}  // namespace

ScriptedPopups::ScriptedPopups()
{
    previous_ = ui::PopupMenus::setChooser([this](ui::Menu& menu) { return choose(menu); });
}

ScriptedPopups::~ScriptedPopups()
{
    ui::PopupMenus::setChooser(std::move(previous_));
    for (const Pick& p : picks_)
        ADD_FAILURE() << "expected pop-up " << p.menu.toStdString() << " was never shown";
}

void ScriptedPopups::expectPopup(const QString& menuName, const QString& item) { picks_.push_back({menuName, item}); }

ui::Menu* ScriptedPopups::choose(ui::Menu& menu)
{
    Shown shown;
    shown.menu = menu.Name();
    listItems(menu, QString(), shown.items);
    if (picks_.empty()) {
        ADD_FAILURE() << "unexpected pop-up " << menu.Name().toStdString() << ": "
                      << shown.items.join(QStringLiteral(" | ")).toStdString();
        log_.push_back(shown);
        return nullptr;
    }
    // The pick is used up even when the menu turns out to be another one, so the next pop-up is
    // held against the next pick.
    const Pick pick = picks_.front();
    picks_.pop_front();
    if (pick.menu != menu.Name()) {
        ADD_FAILURE() << "pop-up " << menu.Name().toStdString() << " shown where the script expected "
                      << pick.menu.toStdString();
        log_.push_back(shown);
        return nullptr;
    }
    ui::Menu* chosen = nullptr;
    if (!pick.item.isEmpty()) {
        chosen = ui::PopupMenus::findItem(menu, pick.item);
        if (!chosen || !chosen->isPickable()) {
            ADD_FAILURE() << "pop-up " << menu.Name().toStdString() << " offers no pickable item \""
                          << pick.item.toStdString() << "\": " << shown.items.join(QStringLiteral(" | ")).toStdString();
            chosen = nullptr;
        }
    }
    shown.picked = chosen ? chosen->Caption() : QString();
    log_.push_back(shown);
    return chosen;
}

}  // namespace testkit

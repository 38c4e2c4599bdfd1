#pragma once
// A menu control: a top-level menu of a form (on the menu bar when visible,
// or a pop-up menu when hidden) or an item under another menu. A caption of
// "-" makes a separator.
#include "Event.h"
#include "FormMember.h"

#include <QString>
#include <vector>

class QAction;
class QMenu;

namespace ui {

class MenuArray;

class Menu : public FormMember {
public:
    Menu(Form* form, QString name, QString caption = QString());
    Menu(Menu* parent, QString name, QString caption = QString());
    ~Menu() override;

    QString Caption() const;
    void setCaption(const QString& caption);
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    bool Checked() const;
    void setChecked(bool checked);
    // The element's index in its menu array; -1 for a menu outside arrays.
    int Index() const { return index_; }

    // Raised when the user picks the item (elements of an array raise the
    // array's Click with their index instead).
    Event<> Click;

    // The runtime's side.
    Menu* parentMenu() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }
    bool isSeparator() const;
    QAction* action() const { return action_; }
    QMenu* submenu();
    // Runs the Click handlers, as a pick of the item does.
    void raiseClick();
    // Whether a user could pick the item now (visible, enabled, no separator, no sub-menu).
    bool isPickable() const;
    // The menu item behind one of the runtime's actions.
    static Menu* fromAction(const QAction* action);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class MenuArray;
    Menu(Menu* parent, QString name, QString caption, MenuArray* array, int index, Menu* after);
    void init(const QString& caption, Menu* after);
    void showCaption(const QString& caption);

    struct Design {
        QString caption;
        bool enabled = true, visible = true, checked = false;
    };
    Menu* parent_ = nullptr;
    std::vector<Menu*> items_;
    QAction* action_ = nullptr;
    QString caption_;   // as set: a separator's action shows none
    QMenu* submenu_ = nullptr;
    MenuArray* array_ = nullptr;
    int index_ = -1;
    // Kept here: Qt disables a hidden action, the windows' menus do not.
    bool enabled_ = true;
    bool visible_ = true;
    Design design_;
};

}  // namespace ui

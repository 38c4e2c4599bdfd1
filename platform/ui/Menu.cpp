/*
 * Keeps a tree of menu items in step with Qt's actions and menus. The constructors end in init(),
 * which makes the item's QAction and places it on the form's menu bar or in the parent's QMenu,
 * there in the same order as the parent's items_. A pick travels from the action's triggered
 * signal to raiseClick(), which raises the Click of the array or of the item itself. Caption,
 * enabled and visible are held in the item and pushed to the action; the check mark lives in the
 * action alone.
 */
#include "Menu.h"

#include "Form.h"
#include "MenuArray.h"
#include "PopupMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace ui {

namespace {
const char* const kMenuProperty = "tavo.ui.menu";
}

Menu::Menu(Form* form, QString name, QString caption) : FormMember(form, std::move(name))
{
    init(caption, nullptr);
}

Menu::Menu(Menu* parent, QString name, QString caption)
    : FormMember(parent->form(), std::move(name)), parent_(parent)
{
    init(caption, nullptr);
}

Menu::Menu(Menu* parent, QString name, QString caption, MenuArray* array, int index, Menu* after)
    : FormMember(parent->form(), std::move(name)), parent_(parent), array_(array), index_(index)
{
    init(caption, after);
}

void Menu::init(const QString& caption, Menu* after)
{
    action_ = new QAction;
    action_->setProperty(kMenuProperty, QVariant::fromValue<void*>(this));
    showCaption(caption);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        // Pop-ups run the handler themselves, after the menu has closed.
        if (!PopupMenus::isOpen())
            raiseClick();
    });
    if (parent_) {
        QMenu* m = parent_->submenu();
        QAction* before = nullptr;
        auto pos = parent_->items_.end();
        if (after) {
            // Elements are added after the last one: look from the end, so
            // that building a long menu stays linear.
            const auto found = std::find(parent_->items_.rbegin(), parent_->items_.rend(), after);
            // base() of a reverse iterator points one past the element found, which is the insert
            // position. With items A, B, C and after = B, it points to C, so the new item lands
            // between B and C.
            pos = found == parent_->items_.rend() ? parent_->items_.end() : found.base();
            if (pos != parent_->items_.end())
                before = (*pos)->action_;
        }
        m->insertAction(before, action_);
        parent_->items_.insert(pos, this);
    } else if (form()) {
        form()->menuBar()->addAction(action_);
        form()->updateMenuBar();
    }
}

Menu::~Menu()
{
    // Children may be destroyed later than this item; without a parent their destructors do not
    // reach into its items_.
    for (Menu* child : std::vector<Menu*>(items_))
        child->parent_ = nullptr;
    if (parent_)
        parent_->items_.erase(std::remove(parent_->items_.begin(), parent_->items_.end(), this), parent_->items_.end());
    // Neither object has a Qt owner, as insertAction(), addAction() and setMenu() do not take
    // ownership, so both are deleted here.
    delete action_;
    delete submenu_;
    if (!parent_ && form())
        form()->updateMenuBar();
}

// Creates the QMenu on the first call, at the latest when init() adds a first child, so an item
// without children can stay a plain action.
QMenu* Menu::submenu()
{
    if (!submenu_) {
        submenu_ = new QMenu;
        submenu_->setTitle(caption_);
        action_->setMenu(submenu_);
    }
    return submenu_;
}

QString Menu::Caption() const
{
    touch();
    return caption_;
}

// A caption of "-" makes the item a separator line; Qt would draw a
// separator's text as a section heading, so the line carries none.
void Menu::showCaption(const QString& caption)
{
    caption_ = caption;
    const bool separator = caption == QStringLiteral("-");
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : caption);
}

void Menu::setCaption(const QString& caption)
{
    touch();
    showCaption(caption);
    if (submenu_)
        submenu_->setTitle(caption);
}

bool Menu::Enabled() const
{
    touch();
    return enabled_;
}

void Menu::setEnabled(bool enabled)
{
    touch();
    enabled_ = enabled;
    action_->setEnabled(enabled);
}

bool Menu::Visible() const
{
    touch();
    return visible_;
}

void Menu::setVisible(bool visible)
{
    touch();
    visible_ = visible;
    action_->setVisible(visible);
    // Qt ties an action's enabled state to its visibility, so the state kept in enabled_ is
    // applied again after the change.
    action_->setEnabled(enabled_);
    if (!parent_ && form())
        form()->updateMenuBar();
}

bool Menu::Checked() const
{
    touch();
    return action_->isChecked();
}

void Menu::setChecked(bool checked)
{
    touch();
    action_->setCheckable(true);
    action_->setChecked(checked);
}

bool Menu::isSeparator() const { return action_->isSeparator(); }

bool Menu::isPickable() const
{
    if (isSeparator() || !enabled_ || !visible_ || !items_.empty())
        return false;
    // Items of a disabled sub-menu cannot be reached; the pop-up menu itself
    // (the top) may be hidden.
    for (const Menu* p = parent_; p && p->parent_; p = p->parent_) {
        // The loop ends before the top-level menu: for an item under File > Recent, Recent is
        // tested and File is not.
        if (!p->enabled_ || !p->visible_)
            return false;
    }
    return true;
}

void Menu::raiseClick()
{
    touch();
    if (array_)
        array_->Click(index_);
    else
        Click();
}

void Menu::saveDesign()
{
    design_.caption = caption_;
    design_.enabled = enabled_;
    design_.visible = visible_;
    design_.checked = action_->isChecked();
}

void Menu::restoreDesign()
{
    setCaption(design_.caption);
    setEnabled(design_.enabled);
    setVisible(design_.visible);
    // setChecked() makes the action checkable even when passed false, so an item that never had a
    // check mark is left alone.
    if (action_->isCheckable() || design_.checked)
        setChecked(design_.checked);
}

// Relies on the raw pointer init() stored in the action, which the destructor deletes together
// with the item. An action without that property gives null.
Menu* Menu::fromAction(const QAction* action)
{
    return action ? static_cast<Menu*>(action->property(kMenuProperty).value<void*>()) : nullptr;
}

}  // namespace ui

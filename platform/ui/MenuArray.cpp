/*
 * Owns the elements of a menu array in a map ordered by index, while the parent menu lists the
 * same elements among its items. Load() models a new element on the lowest one; Unload() and
 * restoreDesign() destroy elements, whose Menu destructor takes them off the parent. Element 0 is
 * made in the constructor and survives both, so the bounds need no check for an empty map.
 */
#include "MenuArray.h"

#include "UiError.h"

#include <QAction>

namespace ui {

MenuArray::MenuArray(Menu* parent, QString name, QString caption0)
    : FormMember(parent->form(), name), parent_(parent)
{
    // The array starts after the items the parent has at this moment, so the order of construction
    // decides its place in the menu.
    Menu* last = parent->items().empty() ? nullptr : parent->items().back();
    elements_[0].reset(new Menu(parent, name, caption0, this, 0, last));
}

MenuArray::~MenuArray() = default;

MenuArray::Elements::const_iterator MenuArray::loaded(int index) const
{
    auto it = elements_.find(index);
    if (it == elements_.end())
        throw UiError(340, "Control array element does not exist: " + Name().toStdString() + "("
                               + std::to_string(index) + ")");
    return it;
}

Menu& MenuArray::operator()(int index) const
{
    touch();
    return *loaded(index)->second;
}

bool MenuArray::exists(int index) const
{
    touch();
    return elements_.count(index) != 0;
}

void MenuArray::Load(int index)
{
    touch();
    if (index < 0)
        throw UiError(340, "Control array index out of range: " + std::to_string(index));
    if (elements_.count(index))
        throw UiError(360, "Object already loaded: " + Name().toStdString() + "(" + std::to_string(index) + ")");
    // Equal indexes were refused above, so this finds the next higher element, and the one before
    // it is the nearest lower. With 0, 2 and 5 loaded, Load(3) finds 5 and inserts after 2.
    auto below = elements_.lower_bound(index);
    Menu* after = below == elements_.begin() ? nullptr : std::prev(below)->second.get();
    if (!after) {
        // Before the lowest element: put it just ahead of it.
        Menu* first = elements_.begin()->second.get();
        const auto& siblings = parent_->items();
        auto pos = std::find(siblings.begin(), siblings.end(), first);
        after = pos == siblings.begin() ? nullptr : *std::prev(pos);
    }
    const Menu& lowest = *elements_.begin()->second;
    auto element = std::unique_ptr<Menu>(new Menu(parent_, Name(), lowest.action()->text(), this, index, after));
    element->setEnabled(lowest.Enabled());
    // Calling setChecked() would make the new action checkable, so it is skipped when the lowest
    // element is not.
    if (lowest.action()->isCheckable())
        element->setChecked(lowest.action()->isChecked());
    elements_[index] = std::move(element);
}

void MenuArray::Unload(int index)
{
    touch();
    const auto it = loaded(index);
    if (index == 0)
        throw UiError(362, "Can't unload controls created at design time: " + Name().toStdString() + "(0)");
    elements_.erase(it);
}

int MenuArray::LBound() const
{
    touch();
    return elements_.begin()->first;
}

int MenuArray::UBound() const
{
    touch();
    return elements_.rbegin()->first;
}

void MenuArray::saveDesign() {}

void MenuArray::restoreDesign()
{
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->first != 0)
            it = elements_.erase(it);
        else
            ++it;
    }
}

}  // namespace ui

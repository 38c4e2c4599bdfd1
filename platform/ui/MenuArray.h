#pragma once
// A menu control array: elements that share a name and a Click handler,
// told apart by their index. Element 0 exists from the design; the program
// loads and unloads further elements (Load mnuX(i), Unload mnuX(i)).
#include "Event.h"
#include "FormMember.h"
#include "Menu.h"

#include <map>
#include <memory>

namespace ui {

class MenuArray : public FormMember {
public:
    // parent: the menu under which the elements appear; element 0 gets caption0.
    MenuArray(Menu* parent, QString name, QString caption0 = QString());
    ~MenuArray() override;

    // The element; throws UiError 340 when it is not loaded.
    Menu& operator()(int index) const;
    Menu& Item(int index) const { return (*this)(index); }
    bool exists(int index) const;

    // Creates element index after the elements below it, with the caption,
    // enabled and checked state of the lowest element; throws UiError 360
    // when it exists already.
    void Load(int index);
    // Removes an element; throws UiError 340 when it does not exist and
    // UiError 362 for element 0, which the design created.
    void Unload(int index);
    int Count() const { return int(elements_.size()); }
    int LBound() const;
    int UBound() const;

    Event<int> Click;   // index

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    using Elements = std::map<int, std::unique_ptr<Menu>>;
    // The loaded element; throws UiError 340 when there is none.
    Elements::const_iterator loaded(int index) const;
    Menu* parent_;
    Elements elements_;
};

}  // namespace ui

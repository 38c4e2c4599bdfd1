/*
 * Registers a member with its form for as long as both live, and asks that form about loading and
 * silenced events.
 */
#include "FormMember.h"

#include "Form.h"

namespace ui {

FormMember::FormMember(Form* form, QString name) : form_(form), name_(std::move(name))
{
    if (form_)
        form_->registerMember(this);
}

FormMember::~FormMember()
{
    if (form_)
        form_->unregisterMember(this);
}

void FormMember::touch() const
{
    if (form_)
        form_->autoLoad();
}

bool FormMember::quiet() const { return form_ && form_->isRestoringDesign(); }

}  // namespace ui

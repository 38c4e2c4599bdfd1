#pragma once
// Anything a form holds: controls, menu items, timers. A member that is
// touched loads its form (as the windows expect of an unloaded form), and
// goes back to its design state when the form is unloaded.
#include <QString>

namespace ui {

class Form;

class FormMember {
public:
    FormMember(const FormMember&) = delete;
    FormMember& operator=(const FormMember&) = delete;
    virtual ~FormMember();

    const QString& Name() const { return name_; }
    Form* form() const { return form_; }

protected:
    FormMember(Form* form, QString name);

    // Loads the form when it is not loaded (and not loading or unloading).
    void touch() const;
    // True while the form puts its members back to their design state:
    // changes made then raise no events.
    bool quiet() const;

    // The design state is recorded when the form first loads and put back
    // when it unloads.
    virtual void saveDesign() = 0;
    virtual void restoreDesign() = 0;
    virtual void formLoaded() {}
    virtual void formUnloaded() {}

private:
    friend class Form;
    friend class Control;
    Form* form_ = nullptr;
    QString name_;
};

}  // namespace ui

#pragma once
// Refuses the user's input to the program's windows while a condition holds
// (a long operation runs): presses, releases, double clicks, keys, wheel
// turns, drops, context menus and close boxes from the window system are
// dropped before any control sees them. Windows let through (the progress
// window, so that its cancel button stays live) and any modal dialog still
// take input, and so do the pop-ups they open (a completion list, a combo
// box's list); so does everything the program sends itself. Painting,
// resizing and pointer moves go on, so the window never looks frozen.
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace ui {

class Form;

class InputGate : public QObject {
public:
    explicit InputGate(std::function<bool()> refuse);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // The form's window takes input whatever the condition says.
    void letThrough(const Form& form);
    // Whether input to this widget would be refused now.
    bool refuses(const QWidget* target) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> refuse_;
    std::vector<const Form*> open_;
};

}  // namespace ui

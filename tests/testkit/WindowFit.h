#pragma once
// What of a shown window the user would not see whole, measured as it is
// drawn: with the fonts, style and frames the window really has.
//
//   form.Show();
//   EXPECT_EQ(testkit::clippedParts(form), QStringList());
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {
class Form;
}

namespace testkit {

// One line per fault, naming the control: a widget reaching out of the
// widget that holds it (so out of the client area at last), a text that
// does not fit where it is drawn (labels, button captions, option and
// check boxes, one-line text boxes), a list whose columns are wider than
// its view, or a column narrower than its header or one of its cells.
// Empty when everything lies whole inside the window.
QStringList clippedParts(const ui::Form& form);
// The same for a window of Qt's own (a message box, a file dialog).
QStringList clippedParts(const QWidget& window);

}  // namespace testkit

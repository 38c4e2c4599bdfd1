#pragma once
// A tab strip: a row of tabs; the window shows the frame of the chosen tab
// itself. Click is raised when the chosen tab changes, by the user or by
// the program.
//
// The frames that lie on a tab strip (its siblings, within its area) are
// its pages, one above the other: the page in front shows, and the pages
// behind it are out of reach, so that neither the Tab key nor any other key
// reaches a control the user cannot see. A focus left on a page that goes
// behind moves to the tab strip, as a click on a tab gives it.
#include "Control.h"
#include "Tab.h"
#include "TabCollection.h"

#include <QStringList>

class QTabBar;

namespace ui {

class TabStrip : public Control {
public:
    TabStrip(Control* parent, QString name);

    TabCollection Tabs{*this};
    Tab SelectedItem() const;
    void setSelectedItem(int index);

    // The runtime's side: a frame changed its place in the drawing order or
    // its visibility; when it is a page, the page in front is the only one
    // in reach.
    static void showFrontPage(Control& frame);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class Tab;
    friend class TabCollection;
    QTabBar* bar_;
    QStringList keys_;
    struct {
        QStringList captions, keys;
        int current = -1;
    } design_;
};

}  // namespace ui

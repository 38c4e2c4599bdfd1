/*
 * Drives a QTabBar as a Control and decides which of the frames lying on it can be reached. A
 * change of current tab raises Click; the strip does not switch frames itself. When a frame's
 * order or visibility changes, showFrontPage works out afresh from the sibling widgets which page
 * is in front, so no list of pages is stored.
 */
#include "TabStrip.h"

#include "Frame.h"

#include <QApplication>
#include <QTabBar>
#include <algorithm>
#include <vector>

namespace ui {

TabStrip::TabStrip(Control* parent, QString name) : Control(parent, std::move(name))
{
    bar_ = new QTabBar;
    bar_->setExpanding(false);
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int i) {
        // The bar reports -1 when no tab is left to be current, and that is no click.
        if (i >= 0 && !quiet())
            Click();
    });
    attach(bar_);
}

Tab TabStrip::SelectedItem() const
{
    touch();
    const int i = bar_->currentIndex();
    return i < 0 ? Tab() : Tab(const_cast<TabStrip*>(this), i + 1);
}

void TabStrip::setSelectedItem(int index)
{
    touch();
    if (index >= 1 && index <= bar_->count())
        bar_->setCurrentIndex(index - 1);
}

namespace {

// The controls whose widgets are the children of host, bottom to top.
std::vector<Control*> stackedControls(const QWidget* host)
{
    std::vector<Control*> controls;
    // Qt keeps child widgets in stacking order with the topmost last, which gives the
    // bottom-to-top order. Plain objects, and widgets that are not a control's own outer widget,
    // are left out.
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        Control* c = w ? Control::fromWidget(w) : nullptr;
        if (c && c->widget() == w)
            controls.push_back(c);
    }
    return controls;
}

}  // namespace

void TabStrip::showFrontPage(Control& frame)
{
    QWidget* w = frame.widget();
    QWidget* host = w ? w->parentWidget() : nullptr;
    if (!host)
        return;
    const std::vector<Control*> siblings = stackedControls(host);
    for (Control* c : siblings) {
        auto* strip = dynamic_cast<TabStrip*>(c);
        if (!strip)
            continue;
        const QRect area = strip->widget()->geometry();
        std::vector<Control*> pages;
        for (Control* s : siblings) {
            // Both rectangles are relative to the same parent, so they compare directly. A frame
            // that sticks out of the strip's area is not a page.
            if (dynamic_cast<Frame*>(s) && area.contains(s->widget()->geometry()))
                pages.push_back(s);
        }
        if (std::find(pages.begin(), pages.end(), &frame) == pages.end())
            continue;
        Control* front = nullptr;
        // The last visible page wins, being the topmost. If none is visible, front stays null and
        // each page counts as behind.
        for (Control* page : pages) {
            if (page->Visible())
                front = page;
        }
        const QWidget* focus = QApplication::focusWidget();
        for (Control* page : pages) {
            const bool behind = page != front;
            // The focus moves to the strip before its page is put out of reach, so it has a known
            // place to go.
            if (behind && focus && page->widget()->isAncestorOf(focus))
                strip->bar_->setFocus(Qt::OtherFocusReason);
            page->setOutOfReach(behind);
        }
        return;
    }
}

void TabStrip::saveDesign()
{
    Control::saveDesign();
    design_.captions.clear();
    for (int i = 0; i < bar_->count(); ++i)
        design_.captions << bar_->tabText(i);
    design_.keys = keys_;
    design_.current = bar_->currentIndex();
}

void TabStrip::restoreDesign()
{
    Control::restoreDesign();
    // Rebuilding the tabs changes the current one several times; blocked, none of that raises
    // Click.
    const QSignalBlocker block(bar_);
    while (bar_->count() > 0)
        bar_->removeTab(0);
    for (const QString& c : design_.captions)
        bar_->addTab(c);
    keys_ = design_.keys;
    bar_->setCurrentIndex(design_.current);
}

}  // namespace ui

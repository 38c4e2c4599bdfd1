#include "TabStrip.h"

#include <QTabBar>

namespace ui {

TabStrip::TabStrip(Control* parent, QString name) : Control(parent, std::move(name))
{
    bar_ = new QTabBar;
    bar_->setExpanding(false);
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int i) {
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
    const QSignalBlocker block(bar_);
    while (bar_->count() > 0)
        bar_->removeTab(0);
    for (const QString& c : design_.captions)
        bar_->addTab(c);
    keys_ = design_.keys;
    bar_->setCurrentIndex(design_.current);
}

}  // namespace ui

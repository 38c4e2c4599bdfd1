/*
 * Reads and changes one tab through a strip pointer and a 1-based index, checked against the bar
 * at each call; a handle out of range reads as empty and ignores writes.
 */
#include "Tab.h"

#include "TabStrip.h"

#include <QTabBar>

namespace ui {

bool Tab::isValid() const { return strip_ && index_ >= 1 && index_ <= strip_->bar_->count(); }
QString Tab::Caption() const { return isValid() ? strip_->bar_->tabText(index_ - 1) : QString(); }

void Tab::setCaption(const QString& caption)
{
    if (isValid())
        strip_->bar_->setTabText(index_ - 1, caption);
}

QString Tab::Key() const { return isValid() ? strip_->keys_.value(index_ - 1) : QString(); }
bool Tab::Selected() const { return isValid() && strip_->bar_->currentIndex() == index_ - 1; }

void Tab::setSelected(bool selected)
{
    // Passing false changes nothing.
    if (isValid() && selected)
        strip_->setSelectedItem(index_);
}

}  // namespace ui

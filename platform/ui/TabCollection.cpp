/*
 * Adds, finds and removes a strip's tabs, keeping the bar and the key list parallel, so that one
 * position means the same tab in both. Callers count from 1, the bar and the list from 0. A failed
 * lookup gives an invalid Tab, while a bad index makes Add and Remove throw.
 */
#include "TabCollection.h"

#include "TabStrip.h"
#include "TextOrder.h"
#include "UiError.h"

#include <QTabBar>

namespace ui {

Tab TabCollection::Add(int index, const QString& key, const QString& caption)
{
    strip_.touch();
    QTabBar* bar = strip_.bar_;
    if (index < 0 || index > bar->count() + 1)
        throw UiError(35600, "Index out of bounds: " + std::to_string(index));
    if (!key.isEmpty() && (*this)(key))
        throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    // With three tabs, index 0 and index 4 both give position 3, the end, while index 2 gives
    // position 1, before the present second tab.
    const int pos = index == 0 ? bar->count() : index - 1;
    bar->insertTab(pos, caption);
    strip_.keys_.insert(pos, key);
    return Tab(&strip_, pos + 1);
}

Tab TabCollection::operator()(int index) const
{
    strip_.touch();
    return index >= 1 && index <= strip_.bar_->count() ? Tab(&strip_, index) : Tab();
}

Tab TabCollection::operator()(const QString& key) const
{
    strip_.touch();
    const QString folded = foldKey(key);
    for (int i = 0; i < strip_.keys_.size(); ++i) {
        // Tabs without a key are passed over, so an empty key finds nothing.
        if (!strip_.keys_[i].isEmpty() && foldKey(strip_.keys_[i]) == folded)
            return Tab(&strip_, i + 1);
    }
    return {};
}

int TabCollection::Count() const
{
    strip_.touch();
    return strip_.bar_->count();
}

void TabCollection::Remove(int index)
{
    strip_.touch();
    if (index < 1 || index > strip_.bar_->count())
        throw UiError(35600, "Index out of bounds: " + std::to_string(index));
    strip_.bar_->removeTab(index - 1);
    strip_.keys_.removeAt(index - 1);
}

void TabCollection::Clear()
{
    strip_.touch();
    // Removing the current tab makes the bar choose another and signal it; blocked, Clear raises
    // no Click.
    const QSignalBlocker block(strip_.bar_);
    while (strip_.bar_->count() > 0)
        strip_.bar_->removeTab(0);
    strip_.keys_.clear();
}

}  // namespace ui

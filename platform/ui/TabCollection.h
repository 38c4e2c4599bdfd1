#pragma once
// The tabs of a tab strip.
#include "Tab.h"

#include <QString>

namespace ui {

class TabCollection {
public:
    explicit TabCollection(TabStrip& strip) : strip_(strip) {}

    // Tabs.Add: index 0 appends.
    Tab Add(int index = 0, const QString& key = QString(), const QString& caption = QString());
    Tab operator()(int index) const;
    Tab operator()(const QString& key) const;
    int Count() const;
    void Remove(int index);
    void Clear();

private:
    TabStrip& strip_;
};

}  // namespace ui

#pragma once
// A handle on a tab of a tab strip (Tabs(i)), 1-based.
#include <QString>

namespace ui {

class TabStrip;

class Tab {
public:
    Tab() = default;
    Tab(TabStrip* strip, int index) : strip_(strip), index_(index) {}

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    int Index() const { return isValid() ? index_ : 0; }
    QString Caption() const;
    void setCaption(const QString& caption);
    QString Key() const;
    bool Selected() const;
    void setSelected(bool selected);

private:
    TabStrip* strip_ = nullptr;
    int index_ = 0;
};

}  // namespace ui

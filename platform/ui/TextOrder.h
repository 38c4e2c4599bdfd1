#pragma once
// The alphabetical order of the tree and list controls: letters compared
// without regard to case, ties broken by case so the order is total.
#include <QString>

namespace ui {

int compareText(const QString& a, const QString& b);
inline bool textLess(const QString& a, const QString& b) { return compareText(a, b) < 0; }

// Keys of the node and item collections match without regard to case.
QString foldKey(const QString& key);

}  // namespace ui

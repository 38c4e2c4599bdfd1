#pragma once
// What a control shows, as a list a test compares in one go.
//
//   EXPECT_EQ(testkit::captions(form.mnuOkiniIris), (QStringList{"a", "b"}));
//   EXPECT_EQ(testkit::listItems(form.Combo1), expected);
#include <QString>
#include <QStringList>

namespace ui {
class MenuArray;
}

namespace testkit {

// The captions of elements 0..UBound; a hole in the array reads "<missing>".
QStringList captions(const ui::MenuArray& array);

// The items of a combo or list box, in order.
template <class Box>
QStringList listItems(const Box& box)
{
    QStringList items;
    for (int i = 0; i < box.ListCount(); ++i)
        items << box.List(i);
    return items;
}

}  // namespace testkit

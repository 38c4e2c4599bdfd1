/*
 * Keeps a path box and two menu arrays in step. Adding writes to the box and both menus at once;
 * removing touches the box alone, so rebuildMenus() has to follow before the menus agree again.
 * Element 0 of each array is never loaded or unloaded in bulk, only given a new caption.
 */
#include "app/main/windows/WarpPathList.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/MenuArray.h"

#include <algorithm>

namespace {

void setCaption(ui::MenuArray& array, int index, const QString& caption)
{
    // Loading only what is missing lets the first path overwrite the empty entry in element 0.
    if (!array.exists(index))
        array.Load(index);
    array(index).setCaption(caption);
}

}  // namespace

// A box without even its heading would give -1.
int WarpPathList::count() const { return std::max(0, combo_.ListCount() - 1); }

QStringList WarpPathList::paths() const
{
    QStringList list;
    for (int k = 1; k < combo_.ListCount(); ++k) {
        if (!combo_.List(k).isEmpty())
            list << combo_.List(k);
    }
    return list;
}

void WarpPathList::append(const QString& path)
{
    if (combo_.ListCount() == 0)
        combo_.AddItem(Heading);
    // Taken before the item is added: with two paths n is 2, so the third goes to element 2, then
    // to box item 3.
    const int n = count();
    setCaption(menu_, n, path);
    setCaption(menu2_, n, path);
    combo_.AddItem(path);
}

void WarpPathList::setPaths(const QStringList& paths)
{
    // The heading stays, and stays shown when it was.
    while (combo_.ListCount() > 1)
        combo_.RemoveItem(combo_.ListCount() - 1);
    if (combo_.ListCount() == 0)
        combo_.AddItem(Heading);
    dropLoadedElements();
    menu_(0).setCaption(EmptyEntry);
    menu2_(0).setCaption(EmptyEntry2);
    for (const QString& path : paths) {
        if (!path.isEmpty())
            append(path);
    }
}

void WarpPathList::removeItem(int index)
{
    if (index >= 1 && index < combo_.ListCount())
        combo_.RemoveItem(index);
}

void WarpPathList::rebuildMenus()
{
    dropLoadedElements();
    const int n = count();
    if (n == 0) {
        menu_(0).setCaption(EmptyEntry);
        menu2_(0).setCaption(EmptyEntry);
        return;
    }
    for (int k = 0; k < n; ++k) {
        setCaption(menu_, k, combo_.List(k + 1));
        setCaption(menu2_, k, combo_.List(k + 1));
    }
}

void WarpPathList::dropLoadedElements()
{
    for (ui::MenuArray* array : {&menu_, &menu2_}) {
        // Gaps in the array are skipped, and element 0 stays for the callers to relabel.
        for (int k = array->UBound(); k >= 1; --k) {
            if (array->exists(k))
                array->Unload(k);
        }
    }
}

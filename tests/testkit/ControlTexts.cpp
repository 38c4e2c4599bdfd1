/*
 * Turns a control array into a list of captions that keeps index positions, holes included.
 */
#include "ControlTexts.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"

namespace testkit {

QStringList captions(const ui::MenuArray& array)
{
    QStringList out;
    for (int k = 0; k <= array.UBound(); ++k)
        out << (array.exists(k) ? array(k).Caption() : QStringLiteral("<missing>"));
    return out;
}

}  // namespace testkit

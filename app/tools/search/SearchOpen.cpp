/*
 * Picks the way to open a found file from its name alone, without looking at the disk.
 */
#include "app/tools/search/SearchOpen.h"

SearchOpenKind decideSearchOpen(const QString& name)
{
    // A name shorter than three characters comes back whole and ends up as Associated.
    const QString last = name.right(3);
    if (last == QStringLiteral("txt"))
        return SearchOpenKind::TextEditor;
    if (last == QStringLiteral("exe") || last == QStringLiteral("com") || last == QStringLiteral("bat"))
        return SearchOpenKind::Program;
    if (last == QStringLiteral("hlp"))
        return SearchOpenKind::Help;
    return SearchOpenKind::Associated;
}

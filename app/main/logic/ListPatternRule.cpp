/*
 * Accepts a pattern that the settings file can hold and that has no slash, backslash or control
 * character.
 */
#include "app/main/logic/ListPatternRule.h"

#include "app/main/logic/SettingsFile.h"

bool isAcceptableListPattern(const QString& pattern)
{
    if (!SettingsFile::canHold(pattern))
        return false;
    for (const QChar c : pattern)
        if (c == u'\\' || c == u'/' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

/*
 * Accepts a pattern that the settings file can hold and that has no path separator or control
 * character.
 */
#include "ListPatternRule.h"

#include "SettingsFile.h"

bool isAcceptableListPattern(const QString& pattern)
{
    if (!SettingsFile::canHold(pattern))
        return false;
    for (const QChar c : pattern)
        if (c == u'\\' || c == u'/' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

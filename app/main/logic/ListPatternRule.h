#pragma once
// The file list's pattern (ListPattern) names files of the folder in hand
// only: it is a file-name pattern with wildcards, never a path. A pattern
// that the settings file cannot hold (a double quote, a line break), that
// holds a "\" or "/" or another control character is refused where it is
// entered, and a settings file that holds one is broken.
#include <QString>

bool isAcceptableListPattern(const QString& pattern);

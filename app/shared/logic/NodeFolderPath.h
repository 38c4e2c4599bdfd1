#pragma once
// The folder path of a tree node, ending in "\": the drive letter and colon
// (the first two characters of the node's full path) followed by the part
// of the full path from its first "\" on. "c: [HOME]" gives "c:\",
// "c: [HOME]\a\b" gives "c:\a\b\". Drive node texts hold no "\" (see
// DriveList.h), which is what makes this work.
#include <QString>

QString NodeFolderPath(const QString& fullPath);

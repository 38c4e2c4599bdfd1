/*
 * Reduces a tree node's full path to a folder path.
 */
#include "app/shared/logic/NodeFolderPath.h"

QString NodeFolderPath(const QString& fullPath)
{
    // Added first, so that indexOf finds a backslash even in "c: [HOME]".
    const QString s = fullPath + u'\\';
    return s.left(2) + s.mid(s.indexOf(u'\\'));
}

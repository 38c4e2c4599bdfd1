#pragma once
// The kind text the tools show for a file: the name after its first dot, or
// the whole name when it has none ("a.tar.gz" → "tar.gz", "README" → "README").
#include <QString>

inline QString kindTextOf(const QString& fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

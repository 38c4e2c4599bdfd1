#pragma once
// A data file found broken is never deleted: it is moved aside as
// NAME.broken (replacing an older one), so that a user can still repair
// what it held.
#include "FsError.h"

#include <QString>

namespace core {

// The name a broken file is moved to.
QString brokenFileName(const QString& path);
// Moves path to path + ".broken"; true when it has gone there.
bool moveAsideBroken(const QString& path, Error* err = nullptr);

}  // namespace core

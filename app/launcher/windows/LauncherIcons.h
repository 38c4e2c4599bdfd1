#pragma once
// Where the launcher gets an entry's icon: the first icon of its program
// file. A null picture means the file gave none.
#include "platform/ui/Picture.h"

#include <QString>

class LauncherIcons {
public:
    virtual ~LauncherIcons() = default;
    virtual ui::Picture extractIcon(const QString& programPath) = 0;
};

// No icons from the files: every titled entry shows the launcher's own
// picture of a program.
class GenericLauncherIcons : public LauncherIcons {
public:
    ui::Picture extractIcon(const QString&) override { return {}; }
};

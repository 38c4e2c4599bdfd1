#pragma once
// Where the launcher gets an entry's icon: the first icon of its program
// file. A null picture means the file gave none.
#include "platform/ui/Picture.h"

#include <QString>
#include <QStringList>
#include <vector>

class LauncherIcons {
public:
    virtual ~LauncherIcons() = default;
    virtual ui::Picture extractIcon(const QString& programPath) = 0;
    // The icons of many programs, in order: what a service reads about all
    // programs alike (the desktop's folders) it reads once here.
    virtual std::vector<ui::Picture> extractIcons(const QStringList& programPaths)
    {
        std::vector<ui::Picture> all;
        all.reserve(size_t(programPaths.size()));
        for (const QString& p : programPaths)
            all.push_back(extractIcon(p));
        return all;
    }
};

// No icons from the files: every titled entry shows the launcher's own
// picture of a program.
class GenericLauncherIcons : public LauncherIcons {
public:
    ui::Picture extractIcon(const QString&) override { return {}; }
};

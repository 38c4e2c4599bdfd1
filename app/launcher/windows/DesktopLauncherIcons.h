#pragma once
// Launcher icons from the desktop: the desktop entry of an entry's program
// (the program's own file when it is a `.desktop`, else the entry of the
// applications folders that starts it), and that entry's Icon from the
// icon theme or an image file, at 32 pixels. Without one the picture is
// null and the launcher shows its generic picture of a program.
#include "LauncherIcons.h"

#include <functional>
#include <string>
#include <vector>

namespace core {
class DesktopEntryIndex;
}

class DesktopLauncherIcons : public LauncherIcons {
public:
    // Where the applications folders are, asked at every call; empty: the
    // XDG variables.
    using Folders = std::function<std::vector<std::string>()>;
    explicit DesktopLauncherIcons(Folders folders = {});

    ui::Picture extractIcon(const QString& programPath) override;
    // One reading of the applications folders for all the programs.
    std::vector<ui::Picture> extractIcons(const QStringList& programPaths) override;

    // An Icon value as a 32-pixel picture: an absolute image file, or a name
    // in the icon theme (a name written with an image extension also
    // without it), then in the data folders' pixmaps. Null when none.
    static ui::Picture iconPicture(const QString& iconValue);

    // How many times the applications folders have been read.
    int indexBuilds() const { return builds_; }

private:
    ui::Picture iconOf(const QString& programPath, const core::DesktopEntryIndex& index) const;

    Folders folders_;
    int builds_ = 0;
};

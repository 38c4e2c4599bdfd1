#pragma once
// The program's options, as the settings file keeps them: the part of the
// shared state that the settings file reads and writes, so that the file's
// rules need nothing else of the state.
#include <QString>

struct AppOptions {
    bool ConfirmOverwrite = true;
    QString ListPattern = QStringLiteral("*.*");
    int ListAttrMask = 39;          // read-only 1 + hidden 2 + system 4 + archive 32
    int ShowLogo = 1;               // check-box values, 0 or 1
    int LauncherAtStart = 0;
    int LauncherFirst = 0;
    int ScrollSpeed = 4;
    bool ReservedSetting = true;    // kept in the file, used by nothing
    bool TrashEnabled = true;
    bool SoundOn = false;
    bool FloppyFastDrag = false;
};

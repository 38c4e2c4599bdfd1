#pragma once
// What the settings file holds: 39 records, then the warp paths. The
// layout records (twips) and colours (Windows colour values, 0x00BBGGRR)
// are the main window's; the window fills them before a save and applies
// them after a load.
#include "app/main/logic/MainWindowLayout.h"
#include "app/state/AppOptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct Settings {
    bool ConfirmOverwrite = true;                 // 1
    QString ListPattern = QStringLiteral("*.*");  // 2
    int ListAttrMask = 39;                        // 3

    int Form1Top = 0;                             // 4
    int Form1Left = 0;                            // 5
    // Records 6 to 25: what layout::record takes from the window. The
    // trees' left edges are not kept in the file.
    MainWindowLayout Layout;

    int LauncherAtStart = 0;                      // 26
    int ShowLogo = 1;
    int LauncherFirst = 0;
    int ScrollSpeed = 4;
    bool ReservedSetting = true;                  // 30

    int32_t Form1BackColor = 0;                   // 31
    int32_t ListView1BackColor = 0;
    int32_t TreeViewSeparatorLineBackColor = 0;
    int32_t TreeViewListViewSeparatorLineBackColor = 0;
    int32_t MytxtToolTipBackColor = 0;
    int32_t Combo1BackColor = 0;                  // 36

    bool TrashEnabled = true;                     // 37
    bool SoundOn = false;
    bool FloppyFastDrag = false;                  // 39

    // The path box's items 1 to n, each ending in "\"; empty ones are
    // neither written nor read. At most MaxWarpPaths.
    QStringList WarpPaths;

    bool operator==(const Settings&) const = default;

    // The option records (1-3, 26-30, 37-39) from and into the shared state.
    void takeOptions(const AppOptions& state);
    void giveOptions(AppOptions& state) const;
};

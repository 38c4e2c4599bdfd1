#pragma once
// The process-wide state of the main program: one plain struct owned by the
// application object and handed to every window. Members carry the names
// the windows' handlers use; the initialisers are the start-up values, so
// a default-constructed AppState (or reset()) is the state before the
// settings file is read.
//
// Flags are plain bools: nothing compares them with a stored -1, and those
// tested for "exactly True" (LauncherResident; the drag's DragFromSearch and
// DragFromTrash) have no third value here.
#include "app/state/AppOptions.h"
#include "app/state/DragSession.h"

#include "platform/ui/Node.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The options (kept in the settings file) come first, from AppOptions.
struct AppState : AppOptions {
    // Design-time colours of the main window, recorded at start-up for the
    // customize dialog's colour reset; Windows colour values (0x00BBGGRR).
    int32_t DefaultColorMain = 0;
    int32_t DefaultColorList = 0;
    int32_t DefaultColorTreeBar = 0;
    int32_t DefaultColorListBar = 0;
    int32_t DefaultColorToolTip = 0;
    int32_t DefaultColorPathBox = 0;

    // The folder in hand.
    QString CurrentFolderPath;      // no trailing "\" ("c:" for a drive root)
    QString CurrentFolderPrefix;    // with the trailing "\"
    QString CurrentFolderName;
    ui::Node CurrentNode;           // either tree; the same index names the same folder in both

    // The Windows directory stand-in, read at start-up; no trailing "\".
    QString WindowsDir;

    // The drag in hand (or parked), its side, Shift and Alt, and the rows
    // of the search and trash windows armed for a drag: changed only
    // through its steps.
    DragSession Drag;
    // Set by the trash window while it is loaded: a drop that restored a
    // trash row out of the trash folder takes that row (drive text, name)
    // off the window's list.
    std::function<void(const QString& driveText, const QString& name)> TrashRowRestored;

    // Long operations. OperationDepth counts the running ones (OperationGuard);
    // what one operation decides (its overwrite answers, its cancel, its
    // folder lists) lives on its own context, a drop's nodes on its request
    // and result.
    int OperationDepth = 0;

    // Launcher (defaulted by the launcher when it loads).
    bool LauncherResident = false;
    int AutoShrinkDelay = 0;        // milliseconds, 0 = no auto-shrink
    bool SingleClickRun = false;
    int IconInstance = 0;

    // Hand-over with the password window: empty = confirm mode / cancelled.
    QString PasswordBuffer;

    // Back to the start-up values.
    void reset() { *this = AppState{}; }
};

#pragma once
// The settings file "\tavo.ini" of the program folder: 39 records, one
// quoted value per line, then one warp path per line to the end of the
// file. Reading and writing only: the windows show the messages.
//
// Reading: a file of more than 1 MB (the shared data-file limit) or with
// more than MaxWarpPaths warp paths is Broken without being read further;
// a Boolean is false only for exactly " False"; a number is
// rounded to the nearest whole number and must fit its target (16 bits for
// the mask, the launcher switches and the scroll speed, 32 bits for the
// layout and the colours). Empty warp-path lines are skipped. A file that
// is missing, a folder, or hidden or system (not an ordinary file) reads as
// Missing: the start-up values stay. Anything else that cannot be read in
// full (fewer than 39 records, a number record that is not a number or
// does not fit, a line that is not one quoted value, bytes that are not
// UTF-8, a read failure) is Broken, and nothing of it is applied.
//
// Writing replaces the file atomically (a failed save leaves the old one).
// A text the format cannot hold (a double quote, a line break) is refused
// before anything is written; canHold() is the check for the customize
// dialog and the warp-path store, which refuse such a value when it is
// entered, so a save never meets one.
#include "app/main/logic/Settings.h"

#include "platform/core/DataFileReader.h"
#include "platform/core/FsError.h"

#include <QString>

enum class SettingsLoadStatus { Loaded, Missing, Broken };

enum class SettingsFault {
    None,
    Unreadable,      // the file could not be read
    BadLine,         // a line is not one quoted value
    TooFewRecords,
    NotANumber,
    OutOfRange,      // a number its target cannot hold
    TooLarge,        // more bytes than any settings file sensibly holds
    NotUtf8,         // bytes that are not UTF-8
    TooManyWarpPaths,
};

struct SettingsLoadResult {
    SettingsLoadStatus status = SettingsLoadStatus::Loaded;
    SettingsFault fault = SettingsFault::None;
    int record = 0;   // 1-based line of the fault; 0 when the file as a whole failed
};

class SettingsFile {
public:
    static constexpr int RecordCount = 39;
    static constexpr int MaxWarpPaths = 1000;

    // The program folder followed by "\tavo.ini".
    static QString defaultPath();

    // out is changed only when the result is Loaded.
    static SettingsLoadResult load(const QString& path, Settings& out);
    // Ok, ValueRefused (nothing written: a text the format cannot hold) or
    // WriteFailed.
    static core::DataFileStatus save(const QString& path, const Settings& settings, core::Error* err = nullptr);

    // Whether a text can be kept in the file.
    static bool canHold(const QString& value);
};

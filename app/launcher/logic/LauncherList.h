#pragma once
// The launcher list file: the launcher's only store. Nine header lines
// (window position, entry count, view, scroll position, grid size,
// auto-shrink delay, click mode), then five lines per entry. Each line is
// one value in double quotes, UTF-8, ended by CR LF; numbers carry a blank
// where they have no sign; Booleans are written "True" and " False", and
// only " False" reads as false.
#include "platform/core/FsError.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LauncherEntry {
    QString title, category, folder, file;
    QString position;   // as read; every save renumbers it

    // Keeps a grid cell free: no title, category, folder or file.
    bool isBlank() const { return title.isEmpty() && category.isEmpty() && folder.isEmpty() && file.isEmpty(); }
    QString programPath() const { return folder + u'\\' + file; }
    bool operator==(const LauncherEntry&) const = default;
};

// Header lines 4 to 9, with the values a launcher takes when none are read.
struct LauncherSettings {
    bool GridView = true;
    int FirstShown = 1;
    int GridColumns = 10;
    int GridRows = 2;
    int AutoShrinkDelay = 20000;   // milliseconds, 0 = never
    bool SingleClickRun = true;
    bool operator==(const LauncherSettings&) const = default;
};

namespace launcherlist {

inline constexpr int HeaderLines = 9;
inline constexpr int LinesPerEntry = 5;
// Larger than any list a user keeps by hand: such a file is broken.
inline constexpr int64_t MaxFileBytes = 1024 * 1024;
// The grid's picture, cells × 48 + 4 pixels, must fit 16 bits.
inline constexpr int MaxGridCells = 682;
inline constexpr int MaxDelay = 65000;

enum class Outcome {
    Missing,     // no file (or a folder of that name): everything at its load value
    Read,        // the whole file
    HeaderCut,   // the header ended or held a non-number: what came before it counts, no entries
    Broken,      // the entries cannot be read as line 3 announces, or the file is too large, unreadable or not UTF-8
};

struct Contents {
    std::optional<int> top, left;   // twips; only when lines 1 and 2 were read
    LauncherSettings settings;
    std::vector<LauncherEntry> entries;
};

struct LoadResult {
    Outcome outcome = Outcome::Missing;
    int headerRead = 0;   // header lines applied, 0 to 9
    Contents contents;
};

LoadResult parse(std::string_view bytes);
LoadResult read(const QString& programPath);

// Hand-edited values the launcher cannot work with are brought into range.
void bringIntoRange(LauncherSettings& settings);

enum class SaveResult {
    Saved,
    CannotWrite,    // the file could not be written; the old one is untouched
    ValueRefused,   // an entry holds a value the format cannot hold
};

std::string bytes(int top, int left, const LauncherSettings& settings, const std::vector<LauncherEntry>& entries,
                  bool* refused = nullptr);
SaveResult write(const QString& programPath, int top, int left, const LauncherSettings& settings,
                 const std::vector<LauncherEntry>& entries, core::Error* err = nullptr);

}  // namespace launcherlist

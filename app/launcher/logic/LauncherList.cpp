#include "LauncherList.h"

#include "platform/core/DataFileReader.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/FileService.h"

#include <algorithm>
#include <limits>

namespace launcherlist {

namespace {

// The records up to the first line the reader cannot take: a line with
// stray quotes ends the file there, as a value that cannot be read does.
core::DataFileReader readUpToBadLine(std::string_view bytes)
{
    core::DataFileReader reader;
    if (reader.parse(bytes) == core::DataFileStatus::BadQuotes) {
        const int bad = reader.failedRecord();
        size_t end = 0;
        for (int line = 1; line < bad; ++line)
            end = bytes.find('\n', end) + 1;
        reader.parse(bytes.substr(0, end));
    }
    return reader;
}

bool readInt(core::DataFileReader& reader, int& out)
{
    int64_t value = 0;
    if (!reader.readInteger(value))
        return false;
    out = int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

}  // namespace

void bringIntoRange(LauncherSettings& s)
{
    s.FirstShown = std::max(1, s.FirstShown);
    s.GridColumns = std::clamp(s.GridColumns, 0, MaxGridCells);
    s.GridRows = std::clamp(s.GridRows, 0, MaxGridCells);
    // The cell count is a 16-bit number too.
    if (s.GridColumns > 0 && s.GridColumns * s.GridRows > 32767)
        s.GridRows = 32767 / s.GridColumns;
    s.AutoShrinkDelay = std::clamp(s.AutoShrinkDelay, 0, MaxDelay);
}

LoadResult parse(std::string_view bytes)
{
    LoadResult result;
    if (int64_t(bytes.size()) > MaxFileBytes) {
        result.outcome = Outcome::Broken;
        return result;
    }
    core::DataFileReader reader = readUpToBadLine(bytes);
    // Read in part, a file that is not UTF-8 would lose its bytes at the next save.
    if (reader.status() == core::DataFileStatus::NotUtf8) {
        result.outcome = Outcome::Broken;
        return result;
    }
    Contents& c = result.contents;
    LauncherSettings& s = c.settings;
    int top = 0, left = 0, count = 0;
    // Each value counts as soon as it is read; the first one that cannot be
    // read ends the header, with no entries.
    const bool header = [&] {
        if (!readInt(reader, top)) return false;
        c.top = top;
        ++result.headerRead;
        if (!readInt(reader, left)) return false;
        c.left = left;
        ++result.headerRead;
        if (!readInt(reader, count)) return false;
        ++result.headerRead;
        if (!reader.readBool(s.GridView)) return false;
        ++result.headerRead;
        if (!readInt(reader, s.FirstShown)) return false;
        ++result.headerRead;
        if (!readInt(reader, s.GridColumns)) return false;
        ++result.headerRead;
        if (!readInt(reader, s.GridRows)) return false;
        ++result.headerRead;
        if (!readInt(reader, s.AutoShrinkDelay)) return false;
        ++result.headerRead;
        if (!reader.readBool(s.SingleClickRun)) return false;
        ++result.headerRead;
        return true;
    }();
    bringIntoRange(s);
    if (!header) {
        result.outcome = Outcome::HeaderCut;
        return result;
    }
    // Checked before anything is reserved: a count no file of this size can hold.
    if (count > 0 && int64_t(count) * LinesPerEntry > reader.recordCount() - HeaderLines) {
        result.outcome = Outcome::Broken;
        return result;
    }
    for (int i = 0; i < count; ++i) {
        LauncherEntry e;
        if (!reader.readText(e.title) || !reader.readText(e.category) || !reader.readText(e.folder)
            || !reader.readText(e.file) || !reader.readText(e.position)) {
            result.outcome = Outcome::Broken;
            c.entries.clear();
            return result;
        }
        c.entries.push_back(std::move(e));
    }
    result.outcome = Outcome::Read;
    return result;
}

LoadResult read(const QString& programPath)
{
    core::Error err;
    const auto info = core::fileInfo(programPath, &err);
    if (!info || (info->attributes & core::AttrDirectory))
        return {};
    if (info->size > MaxFileBytes) {
        LoadResult broken;
        broken.outcome = Outcome::Broken;
        return broken;
    }
    const auto data = core::readWholeFile(programPath, &err);
    if (!data) {
        // A file that is there but cannot be read would be replaced by the
        // next save, with every entry in it: it counts as broken.
        LoadResult unreadable;
        unreadable.outcome = Outcome::Broken;
        return unreadable;
    }
    return parse(*data);
}

namespace {

core::DataFileWriter writer(int top, int left, const LauncherSettings& s, const std::vector<LauncherEntry>& entries)
{
    core::DataFileWriter w;
    w.addInteger(top);
    w.addInteger(left);
    w.addInteger(int64_t(entries.size()));
    w.addBool(s.GridView, false);
    w.addInteger(s.FirstShown);
    w.addInteger(s.GridColumns);
    w.addInteger(s.GridRows);
    w.addInteger(s.AutoShrinkDelay);
    w.addBool(s.SingleClickRun, false);
    int index = 0;
    for (const LauncherEntry& e : entries) {
        w.addText(e.title);
        w.addText(e.category);
        w.addText(e.folder);
        w.addText(e.file);
        w.addText(QString::number(++index));
    }
    return w;
}

}  // namespace

std::string bytes(int top, int left, const LauncherSettings& settings, const std::vector<LauncherEntry>& entries,
                  bool* refused)
{
    const core::DataFileWriter w = writer(top, left, settings, entries);
    if (refused) *refused = w.refusedRecord() != 0;
    return w.bytes();
}

SaveResult write(const QString& programPath, int top, int left, const LauncherSettings& settings,
                 const std::vector<LauncherEntry>& entries, core::Error* err)
{
    switch (writer(top, left, settings, entries).save(programPath, err)) {
    case core::DataFileStatus::Ok: return SaveResult::Saved;
    case core::DataFileStatus::ValueRefused: return SaveResult::ValueRefused;
    default: return SaveResult::CannotWrite;
    }
}

}  // namespace launcherlist

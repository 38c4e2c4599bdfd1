/*
 * Reads and writes the settings file as a fixed series of typed records followed by the warp
 * paths. A single table drives both directions: each entry pairs a kind with a pointer to the
 * member that holds the value, so reading and writing follow the same order. Loading fills a copy
 * and assigns it at the end, so a broken result leaves the caller's settings unchanged and carries
 * the fault and a record number.
 */
#include "app/main/logic/SettingsFile.h"

#include "platform/core/DataFileWriter.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"

#include <array>
#include <limits>

namespace {

// Short and Long differ only in the range that load accepts; both are held as int and written
// alike.
enum class Kind { Boolean, Text, Short, Long };

// The kind decides which member pointer is set; the others are null and must not be followed. The
// small builders below keep kind and pointer matched.
struct Record {
    Kind kind;
    bool Settings::*flag = nullptr;
    QString Settings::*text = nullptr;
    int Settings::*number = nullptr;
    int MainWindowLayout::*place = nullptr;   // a layout record: Settings::Layout's member

    // A layout number is reached through Settings::Layout, any other directly in Settings; place
    // tells the two apart.
    int& numberIn(Settings& s) const { return place ? s.Layout.*place : s.*number; }
    int numberIn(const Settings& s) const { return place ? s.Layout.*place : s.*number; }
};

constexpr Record boolean(bool Settings::*m) { return {Kind::Boolean, m, nullptr, nullptr, nullptr}; }
constexpr Record text(QString Settings::*m) { return {Kind::Text, nullptr, m, nullptr, nullptr}; }
constexpr Record shortNumber(int Settings::*m) { return {Kind::Short, nullptr, nullptr, m, nullptr}; }
// The colours are int32_t members, so this signature relies on int32_t being int.
constexpr Record longNumber(int Settings::*m) { return {Kind::Long, nullptr, nullptr, m, nullptr}; }
constexpr Record layoutNumber(int MainWindowLayout::*m) { return {Kind::Long, nullptr, nullptr, nullptr, m}; }

// The records in file order.
const std::array<Record, SettingsFile::RecordCount> records = {
    boolean(&Settings::ConfirmOverwrite),
    text(&Settings::ListPattern),
    shortNumber(&Settings::ListAttrMask),
    longNumber(&Settings::Form1Top),
    longNumber(&Settings::Form1Left),
    layoutNumber(&MainWindowLayout::FormWidth),
    layoutNumber(&MainWindowLayout::FormHeight),
    layoutNumber(&MainWindowLayout::TreeViewSeparatorLineTop),
    layoutNumber(&MainWindowLayout::TreeViewSeparatorLineWidth),
    layoutNumber(&MainWindowLayout::TreeViewListViewSeparatorLineLeft),
    layoutNumber(&MainWindowLayout::TreeViewListViewSeparatorLineHeight),
    layoutNumber(&MainWindowLayout::TreeViewListViewSeparatorLine2Top),
    layoutNumber(&MainWindowLayout::TreeViewListViewSeparatorLine2Left),
    layoutNumber(&MainWindowLayout::TreeView1Top),
    layoutNumber(&MainWindowLayout::TreeView1Width),
    layoutNumber(&MainWindowLayout::TreeView1Height),
    layoutNumber(&MainWindowLayout::TreeView2Top),
    layoutNumber(&MainWindowLayout::TreeView2Width),
    layoutNumber(&MainWindowLayout::TreeView2Height),
    layoutNumber(&MainWindowLayout::ListView1Top),
    layoutNumber(&MainWindowLayout::ListView1Left),
    layoutNumber(&MainWindowLayout::ListView1Width),
    layoutNumber(&MainWindowLayout::ListView1Height),
    layoutNumber(&MainWindowLayout::Frame1Top),
    layoutNumber(&MainWindowLayout::Frame1Left),
    shortNumber(&Settings::LauncherAtStart),
    shortNumber(&Settings::ShowLogo),
    shortNumber(&Settings::LauncherFirst),
    shortNumber(&Settings::ScrollSpeed),
    boolean(&Settings::ReservedSetting),
    longNumber(&Settings::Form1BackColor),
    longNumber(&Settings::ListView1BackColor),
    longNumber(&Settings::TreeViewSeparatorLineBackColor),
    longNumber(&Settings::TreeViewListViewSeparatorLineBackColor),
    longNumber(&Settings::MytxtToolTipBackColor),
    longNumber(&Settings::Combo1BackColor),
    boolean(&Settings::TrashEnabled),
    boolean(&Settings::SoundOn),
    boolean(&Settings::FloppyFastDrag),
};

// Statuses not named here become Unreadable. A Missing from the reader's load does not get this
// far, as it has a result of its own.
SettingsFault faultOf(core::DataFileStatus status)
{
    switch (status) {
    case core::DataFileStatus::Ok: return SettingsFault::None;
    case core::DataFileStatus::BadQuotes: return SettingsFault::BadLine;
    case core::DataFileStatus::TooFewRecords: return SettingsFault::TooFewRecords;
    case core::DataFileStatus::NotANumber: return SettingsFault::NotANumber;
    case core::DataFileStatus::TooLarge: return SettingsFault::TooLarge;
    case core::DataFileStatus::NotUtf8: return SettingsFault::NotUtf8;
    default: return SettingsFault::Unreadable;
    }
}

SettingsLoadResult broken(SettingsFault fault, int record)
{
    return {SettingsLoadStatus::Broken, fault, record};
}

// An ordinary file: not a folder, neither hidden nor system.
bool ordinaryFileExists(const QString& path)
{
    const auto info = core::fileInfo(path);
    if (!info || (info->attributes & core::AttrDirectory))
        return false;
    // 0xFFFFFFFF is the Windows value for attributes that could not be read. It has every bit set,
    // so without its own test such a file would look hidden and system and be turned away.
    const uint32_t attributes = core::getAttributes(path);
    return attributes == 0xFFFFFFFFu || !(attributes & (core::AttrHidden | core::AttrSystem));
}

}  // namespace

QString SettingsFile::defaultPath()
{
    return core::programFolder() + QStringLiteral("\\tavo.ini");
}

bool SettingsFile::canHold(const QString& value)
{
    // Asking the writer itself keeps the check made on entry the same as the rule for saving.
    return core::DataFileWriter::canHold(value);
}

SettingsLoadResult SettingsFile::load(const QString& path, Settings& out)
{
    // A folder, or a hidden or system file, counts as missing here, not as broken.
    if (!ordinaryFileExists(path))
        return {SettingsLoadStatus::Missing, SettingsFault::None, 0};
    core::DataFileReader reader;
    switch (const core::DataFileStatus status = reader.load(path)) {
    case core::DataFileStatus::Ok: break;
    // The file can still vanish between the check above and this read.
    case core::DataFileStatus::Missing: return {SettingsLoadStatus::Missing, SettingsFault::None, 0};
    default: return broken(faultOf(status), reader.failedRecord());
    }

    // Starting from out keeps what the file does not hold, such as the left edges of the two
    // trees.
    Settings read = out;
    for (int i = 0; i < RecordCount; ++i) {
        const Record& record = records[static_cast<size_t>(i)];
        switch (record.kind) {
        case Kind::Boolean:
            reader.readBool(read.*record.flag);
            break;
        case Kind::Text:
            reader.readText(read.*record.text);
            break;
        case Kind::Short:
        case Kind::Long: {
            int64_t value = 0;
            // This leaves the switch only; the status check after it reports the fault, and the 0
            // in value is not stored.
            if (!reader.readInteger(value))
                break;
            // Short records take 16 bits, so 32767 passes and 32768 is out of range. Long ones
            // take 32 bits, which lets the cast to int below keep the value.
            const int64_t low = record.kind == Kind::Short ? std::numeric_limits<int16_t>::min()
                                                           : std::numeric_limits<int32_t>::min();
            const int64_t high = record.kind == Kind::Short ? std::numeric_limits<int16_t>::max()
                                                            : std::numeric_limits<int32_t>::max();
            // Records are counted from 1 in this report: a bad ListAttrMask, at i = 2, is named as
            // record 3.
            if (value < low || value > high)
                return broken(SettingsFault::OutOfRange, i + 1);
            record.numberIn(read) = static_cast<int>(value);
            break;
        }
        }
        // Checked after each record, so reading stops at the first one that fails, before later
        // values are taken from the wrong place.
        if (reader.status() != core::DataFileStatus::Ok)
            return broken(faultOf(reader.status()), reader.failedRecord());
    }

    // The copy still holds the paths from out; without this the file's paths would be added to
    // them.
    read.WarpPaths.clear();
    QString line;
    while (!reader.atEnd() && reader.readText(line)) {
        if (line.isEmpty())
            continue;
        // Tested after empty lines are skipped and before the append, so exactly MaxWarpPaths
        // paths are accepted and the next one breaks the file.
        if (read.WarpPaths.size() == MaxWarpPaths)
            return broken(SettingsFault::TooManyWarpPaths, static_cast<int>(reader.recordCount()));
        read.WarpPaths.append(line);
    }
    out = read;
    return {};
}

// Ranges are not checked here: the caller must keep the Short members within 16 bits, because load
// refuses anything wider.
core::DataFileStatus SettingsFile::save(const QString& path, const Settings& settings, core::Error* err)
{
    core::DataFileWriter writer;
    for (const Record& record : records) {
        switch (record.kind) {
        case Kind::Boolean: writer.addBool(settings.*record.flag); break;
        case Kind::Text: writer.addText(settings.*record.text); break;
        case Kind::Short:
        case Kind::Long: writer.addInteger(record.numberIn(settings)); break;
        }
    }
    // The paths must come after the last fixed record, since load takes all that follows it as
    // paths.
    for (const QString& warpPath : settings.WarpPaths)
        if (!warpPath.isEmpty())
            writer.addText(warpPath);
    return writer.save(path, err);
}

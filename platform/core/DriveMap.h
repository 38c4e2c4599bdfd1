#pragma once
// Drive letters over Linux folders. The program speaks in "X:\dir\name";
// this map is the one place that knows which folder stands behind X:.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace core {

// Windows drive type codes, as GetDriveType reports them.
enum DriveType : int {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
};

struct Drive {
    QChar letter;          // upper case
    std::string folder;    // absolute Linux folder, no trailing slash (except "/")
    int type = DriveFixed;
    QString label;         // volume label; empty when none
};

class DriveMap {
public:
    DriveMap() = default;
    explicit DriveMap(std::vector<Drive> drives);

    // "C=/home/me;D=/;A=/media/me/DISK,removable,DISK": letter, absolute
    // folder, optional type word, optional label (which may hold commas).
    // A backslash makes the next ",", ";" or "\" part of the folder or
    // label ("/srv/a\,b" is the folder "/srv/a,b"). An entry that cannot be
    // used (no letter A to Z, a folder that is not absolute, an unknown type
    // word, a letter mapped already) is left out, and problems, when given,
    // gets one line per such entry that names it and says why.
    static DriveMap parse(const QString& text, QStringList* problems = nullptr);
    // TAVO_DRIVES when set (each entry left out is reported on standard
    // error), else home as C:, "/" as D:, then removable and network mounts
    // from the mount table (E: on).
    static DriveMap fromEnvironment();
    // The default map from a home folder and the text of a mount table
    // (/proc/self/mounts format): home as C:, "/" as D:, then each mount
    // under /media, /run/media or /mnt from E: on, its type from the file
    // system (network file systems remote, iso9660/udf CD-ROM, else
    // removable) and its label from the mount point's name.
    static DriveMap detect(const std::string& home, const std::string& mountTable);

    // Copies: a later change of the map (a disk swap, a drive added) never
    // moves what a caller holds.
    std::vector<Drive> drives() const { return drives_; }
    std::optional<Drive> find(QChar letter) const;          // any case; nullopt when unmapped
    std::optional<std::string> folder(QChar letter) const;  // the folder behind the letter

    // The drive's folder exists and is a folder.
    bool isReady(QChar letter) const;
    // "X:\" of each ready drive, by letter; of that type only when one is given.
    QStringList readyRoots(std::optional<int> type = std::nullopt) const;
    int driveType(QChar letter) const;          // DriveNoRootDir when unmapped
    QString label(QChar letter) const;

    // Swap the folder behind a letter (a disk change on a removable drive).
    // Unmapped letters are added as fixed drives.
    void setFolder(QChar letter, const std::string& folder);
    // Adds a drive, or replaces the one under the same letter.
    void addDrive(Drive drive);

private:
    // Within the map only: the element may move with the next change.
    const Drive* lookUp(QChar letter) const;
    std::vector<Drive> drives_;
};

// The process-wide map. Read once at start-up; tests replace it.
DriveMap& driveMap();
void setDriveMap(DriveMap map);

}  // namespace core

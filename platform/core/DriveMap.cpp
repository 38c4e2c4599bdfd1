#include "DriveMap.h"

#include "ProgramPath.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

std::string trimFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::optional<int> typeFromWord(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == u"removable") return DriveRemovable;
    if (w == u"fixed") return DriveFixed;
    if (w == u"remote" || w == u"network") return DriveRemote;
    if (w == u"cdrom" || w == u"cd-rom") return DriveCdRom;
    return std::nullopt;
}

void sortByLetter(std::vector<Drive>& drives)
{
    std::stable_sort(drives.begin(), drives.end(),
                     [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// Mount-table fields escape blanks and the like as \ooo.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()
            && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7'
            && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

bool isUnder(const std::string& path, const char* top)
{
    const size_t n = std::char_traits<char>::length(top);
    return path.size() > n + 1 && path.compare(0, n, top) == 0 && path[n] == '/';
}

int typeOfFileSystem(const std::string& fs)
{
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs",
                                         "9p", "afs", "ceph", "glusterfs", "fuse.glusterfs", "davfs",
                                         "fuse.rclone", "fuse.s3fs"};
    for (const char* r : remote)
        if (fs == r) return DriveRemote;
    if (fs == "iso9660" || fs == "udf") return DriveCdRom;
    return DriveRemovable;
}

}  // namespace

DriveMap::DriveMap(std::vector<Drive> drives)
{
    for (Drive& d : drives) {
        d.letter = d.letter.toUpper();
        d.folder = trimFolder(d.folder);
        if (!find(d.letter))
            drives_.push_back(std::move(d));
    }
    sortByLetter(drives_);
}

DriveMap DriveMap::parse(const QString& text)
{
    std::vector<Drive> drives;
    for (const QString& entry : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) continue;
        const QString letterText = entry.left(eq).trimmed();
        if (letterText.size() != 1) continue;
        const QChar letter = letterText[0].toUpper();
        if (letter < u'A' || letter > u'Z') continue;

        // Folder, then an optional type and a label that may itself hold commas.
        const QString rest = entry.mid(eq + 1);
        const QStringList parts = rest.split(u',');
        Drive d;
        d.letter = letter;
        const QString folder = parts[0].trimmed();
        if (!folder.startsWith(u'/')) continue;
        d.folder = trimFolder(folder.toStdString());
        if (parts.size() > 1 && !parts[1].trimmed().isEmpty()) {
            const auto type = typeFromWord(parts[1]);
            if (!type) continue;
            d.type = *type;
        }
        if (parts.size() > 2)
            d.label = parts.mid(2).join(u',').trimmed();
        drives.push_back(std::move(d));
    }
    return DriveMap(std::move(drives));
}

DriveMap DriveMap::fromEnvironment()
{
    const QByteArray configured = qgetenv("TAVO_DRIVES");
    if (!configured.trimmed().isEmpty())
        return parse(QString::fromUtf8(configured));

    std::ifstream mounts("/proc/self/mounts");
    std::stringstream table;
    table << mounts.rdbuf();
    return detect(homeFolder(), table.str());
}

DriveMap DriveMap::detect(const std::string& home, const std::string& mountTable)
{
    std::vector<Drive> drives;
    drives.push_back({QChar(u'C'), home, DriveFixed, {}});
    drives.push_back({QChar(u'D'), "/", DriveFixed, {}});

    std::istringstream mounts(mountTable);
    std::string line;
    char16_t next = u'E';
    std::vector<std::string> seen;
    while (next <= u'Z' && std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, dir, fs;
        if (!(fields >> device >> dir >> fs)) continue;
        const std::string mountPoint = unescapeMountField(dir);
        if (!isUnder(mountPoint, "/media") && !isUnder(mountPoint, "/run/media") && !isUnder(mountPoint, "/mnt"))
            continue;
        if (std::find(seen.begin(), seen.end(), mountPoint) != seen.end()) continue;
        const std::string name = mountPoint.substr(mountPoint.rfind('/') + 1);
        if (!isShowableName(name)) continue;
        seen.push_back(mountPoint);
        drives.push_back({QChar(next++), mountPoint, typeOfFileSystem(fs), QString::fromUtf8(name)});
    }
    return DriveMap(std::move(drives));
}

const Drive* DriveMap::find(QChar letter) const
{
    const QChar up = letter.toUpper();
    for (const Drive& d : drives_)
        if (d.letter == up) return &d;
    return nullptr;
}

bool DriveMap::isReady(QChar letter) const
{
    const Drive* d = find(letter);
    struct stat st;
    return d && ::stat(d->folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int DriveMap::driveType(QChar letter) const
{
    const Drive* d = find(letter);
    return d ? d->type : DriveNoRootDir;
}

QString DriveMap::label(QChar letter) const
{
    const Drive* d = find(letter);
    return d ? d->label : QString();
}

void DriveMap::setFolder(QChar letter, const std::string& folder)
{
    const QChar up = letter.toUpper();
    for (Drive& d : drives_) {
        if (d.letter == up) {
            d.folder = trimFolder(folder);
            return;
        }
    }
    drives_.push_back({up, trimFolder(folder), DriveFixed, {}});
    sortByLetter(drives_);
}

void DriveMap::addDrive(Drive drive)
{
    drive.letter = drive.letter.toUpper();
    drive.folder = trimFolder(drive.folder);
    for (Drive& d : drives_) {
        if (d.letter == drive.letter) {
            d = std::move(drive);
            return;
        }
    }
    drives_.push_back(std::move(drive));
    sortByLetter(drives_);
}

namespace {
DriveMap& theMap()
{
    static DriveMap map = DriveMap::fromEnvironment();
    return map;
}
}  // namespace

DriveMap& driveMap() { return theMap(); }

void setDriveMap(DriveMap map) { theMap() = std::move(map); }

}  // namespace core

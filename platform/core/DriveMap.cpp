/*
 * Turns drive letters into Linux folders and answers questions about them: folder, type, label,
 * readiness. A map comes from the text of TAVO_DRIVES through parse, or from the home folder and
 * the mount table through detect; both fill a plain list and hand it to the constructor. The
 * constructor, setFolder and addDrive keep the same rules: letters in upper case, one drive per
 * letter, folders without a trailing slash, the list sorted by letter. The queries rely on this
 * and go through lookUp. One process-wide map is built on first use and can be replaced whole.
 */
#include "DriveMap.h"

#include "ProgramPath.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <cstdio>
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
    // The size test keeps "/" itself: "/srv//" becomes "/srv", while "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Case and surrounding blanks don't matter. An unknown word gives nullopt, which parse turns into
// a refused entry rather than a default type.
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
    // A HOME that is unset, empty or relative is passed over for the password database, because
    // drive folders must be absolute; "/" is the last resort.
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
        // The first digit stops at 3 so that the value fits one byte (\377 is 255). A backslash
        // without three such digits behind it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()
            && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7'
            && field[i + 3] >= '0' && field[i + 3] <= '7') {
            // For "\040" this gives 0*64 + 4*8 + 0 = 32, a blank.
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// True for paths strictly below top. The slash test keeps "/mnt2/x" from counting as under "/mnt",
// and the length test leaves out "/mnt" and "/mnt/".
bool isUnder(const std::string& path, const char* top)
{
    const size_t n = std::char_traits<char>::length(top);
    return path.size() > n + 1 && path.compare(0, n, top) == 0 && path[n] == '/';
}

// The names are compared whole, so a file system missing from both lists counts as removable,
// local disks mounted under /media included.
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
        // The first drive of a letter wins and later ones are dropped. The letter must be in upper
        // case by now, since lookUp compares with the stored form.
        if (!lookUp(d.letter))
            drives_.push_back(std::move(d));
    }
    sortByLetter(drives_);
}

namespace {

// Splits at each separator that no backslash escapes; the escapes stay.
QStringList splitUnescaped(const QString& text, QChar separator)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Takes the backslash and the next character together, so an escaped separator doesn't
        // split. Both stay in the part because parse splits twice, at ";" and then at ",", and
        // unescapes last; dropping them here would let the second split cut at an escaped comma.
        if (c == u'\\' && i + 1 < text.size()) {
            part += c;
            part += text[++i];
        } else if (c == separator) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

// "\," "\;" and "\\" stand for the character itself; a backslash before
// anything else is kept as it is.
QString unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()
            && (text[i + 1] == u',' || text[i + 1] == u';' || text[i + 1] == u'\\'))
            ++i;
        out += text[i];
    }
    return out;
}

}  // namespace

// Works entry by entry: a bad one is reported and skipped, and the others still count. Blank
// entries, such as the one after a closing ";", are skipped without a report.
DriveMap DriveMap::parse(const QString& text, QStringList* problems)
{
    std::vector<Drive> drives;
    auto refuse = [&](const QString& entry, const QString& why) {
        if (problems)
            problems->append(QStringLiteral("entry \"%1\" ignored: %2").arg(entry.trimmed(), why));
    };
    for (const QString& entry : splitUnescaped(text, u';')) {
        if (entry.trimmed().isEmpty()) continue;
        // The first "=" divides the entry, so a folder's name may hold further ones.
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) {
            refuse(entry, QStringLiteral("not LETTER=FOLDER"));
            continue;
        }
        const QString letterText = entry.left(eq).trimmed();
        // Anything but a single character becomes the null QChar, which lies below "A" and so
        // fails the range test.
        const QChar letter = letterText.size() == 1 ? letterText[0].toUpper() : QChar();
        if (letter < u'A' || letter > u'Z') {
            refuse(entry, QStringLiteral("the drive letter must be one letter from A to Z"));
            continue;
        }

        // Folder, then an optional type and a label that may itself hold commas.
        const QStringList parts = splitUnescaped(entry.mid(eq + 1), u',');
        Drive d;
        d.letter = letter;
        const QString folder = unescape(parts[0].trimmed());
        if (!folder.startsWith(u'/')) {
            refuse(entry, QStringLiteral("the folder must be an absolute path (beginning with /)"));
            continue;
        }
        d.folder = trimFolder(folder.toStdString());
        // An empty type field keeps the default: "E=/srv,,Data" is a fixed drive labelled "Data".
        if (parts.size() > 1 && !parts[1].trimmed().isEmpty()) {
            const auto type = typeFromWord(parts[1]);
            if (!type) {
                refuse(entry, QStringLiteral("unknown drive type \"%1\" (removable, fixed, remote, network or cdrom)")
                                  .arg(parts[1].trimmed()));
                continue;
            }
            d.type = *type;
        }
        if (parts.size() > 2) {
            QStringList label;
            // Puts back the commas the split took out: "A=/media/x,removable,One,Two" gets the
            // label "One,Two".
            for (qsizetype k = 2; k < parts.size(); ++k)
                label.append(unescape(parts[k]));
            d.label = label.join(u',').trimmed();
        }
        // The constructor would drop a duplicate as well, but silently; testing here lets the
        // problem be reported.
        const bool taken = std::any_of(drives.begin(), drives.end(), [&](const Drive& o) { return o.letter == letter; });
        if (taken) {
            refuse(entry, QStringLiteral("drive %1: is mapped already by an earlier entry").arg(letter));
            continue;
        }
        drives.push_back(std::move(d));
    }
    return DriveMap(std::move(drives));
}

DriveMap DriveMap::fromEnvironment()
{
    const QByteArray configured = qgetenv("TAVO_DRIVES");
    // A variable that isn't blank decides alone: even when every entry is refused, the result is
    // an empty map and no detection follows. A blank one counts as unset.
    if (!configured.trimmed().isEmpty()) {
        QStringList problems;
        DriveMap map = parse(QString::fromUtf8(configured), &problems);
        for (const QString& problem : problems)
            std::fprintf(stderr, "tavo5: TAVO_DRIVES: %s\n", problem.toLocal8Bit().constData());
        return map;
    }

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
    // Letters run from E to Z, so at most 22 mounts get one; later lines of the table are not
    // read.
    while (next <= u'Z' && std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, dir, fs;
        if (!(fields >> device >> dir >> fs)) continue;
        const std::string mountPoint = unescapeMountField(dir);
        if (!isUnder(mountPoint, "/media") && !isUnder(mountPoint, "/run/media") && !isUnder(mountPoint, "/mnt"))
            continue;
        // A mount point listed twice takes one letter, with the type from its first accepted line.
        if (std::find(seen.begin(), seen.end(), mountPoint) != seen.end()) continue;
        const std::string name = mountPoint.substr(mountPoint.rfind('/') + 1);
        if (!isShowableName(name)) continue;
        seen.push_back(mountPoint);
        // The letter moves on only here, so skipped mounts leave no gaps.
        drives.push_back({QChar(next++), mountPoint, typeOfFileSystem(fs), QString::fromUtf8(name)});
    }
    return DriveMap(std::move(drives));
}

// The pointer goes stale when drives_ grows, is sorted or is replaced, so the public queries copy
// what they need before returning.
const Drive* DriveMap::lookUp(QChar letter) const
{
    const QChar up = letter.toUpper();
    for (const Drive& d : drives_)
        if (d.letter == up) return &d;
    return nullptr;
}

std::optional<Drive> DriveMap::find(QChar letter) const
{
    const Drive* d = lookUp(letter);
    return d ? std::optional<Drive>(*d) : std::nullopt;
}

std::optional<std::string> DriveMap::folder(QChar letter) const
{
    const Drive* d = lookUp(letter);
    return d ? std::optional<std::string>(d->folder) : std::nullopt;
}

bool DriveMap::isReady(QChar letter) const
{
    const Drive* d = lookUp(letter);
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as ready. The call touches the
    // disk each time and may block on a network mount that doesn't answer.
    return d && ::stat(d->folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

QStringList DriveMap::readyRoots(std::optional<int> type) const
{
    QStringList roots;
    for (const Drive& d : drives_) {
        // The type is tested first, so drives of another type are not touched on disk.
        if ((!type || d.type == *type) && isReady(d.letter))
            roots.append(QString(d.letter) + QStringLiteral(":\\"));
    }
    return roots;
}

int DriveMap::driveType(QChar letter) const
{
    const Drive* d = lookUp(letter);
    return d ? d->type : DriveNoRootDir;
}

QString DriveMap::label(QChar letter) const
{
    const Drive* d = lookUp(letter);
    return d ? d->label : QString();
}

void DriveMap::setFolder(QChar letter, const std::string& folder)
{
    const QChar up = letter.toUpper();
    for (Drive& d : drives_) {
        if (d.letter == up) {
            // An existing drive keeps its type and label; just the folder changes.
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
            // Replaces the whole drive, type and label included. The letter is the same, so the
            // order holds without a new sort.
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
    // Built on the first call, by whichever function makes it. Even a setDriveMap that comes first
    // reads the environment once before its map takes over.
    static DriveMap map = DriveMap::fromEnvironment();
    return map;
}
}  // namespace

DriveMap& driveMap() { return theMap(); }

// Assigns into the same object, so references from driveMap() stay valid and show the new
// contents.
void setDriveMap(DriveMap map) { theMap() = std::move(map); }

}  // namespace core

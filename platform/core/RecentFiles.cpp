/*
 * Turns the desktop's list of recently used files into small ".lnk" files that name each
 * document's folder. readList() reduces the list to one entry per link name; syncRecentLinks()
 * then scans the target folder for links that begin with the marker, writes those that differ and
 * removes marked ones whose entry is gone. No state is kept between runs: the marker inside each
 * file is the only record of what was written earlier, so changing it would orphan the existing
 * links.
 */
#include "RecentFiles.h"

#include "FileService.h"
#include "FileServiceDetail.h"
#include "OwnedFd.h"
#include "ProgramPath.h"
#include "WindowsFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// The bytes before the NUL are ours to choose; the support library reads
// only what follows the last NUL of the first kilobyte.
constexpr std::string_view Magic = "TAVO recent document link\r\n";
// The limit works both ways: recentLinkBytes() makes no longer content, and readSmallFile() passes
// over larger files.
constexpr size_t FirstKilobyte = 1024;
// Desktop lists run to a few hundred kilobytes; anything far beyond is not one.
constexpr qint64 MaxListBytes = 32 << 20;

struct Recent {
    std::string folderNative;
    QString folderPath;
    std::string name;
    qint64 usedAt = 0;   // seconds since 1970
};

// A relative HOME is ignored in favour of the user database. Returning a string copies pw_dir out
// of the C library's static buffer, which a later lookup may overwrite.
std::string home()
{
    const char* h = std::getenv("HOME");
    if (h && h[0] == '/') return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// "file:///a/b%20c" -> "/a/b c" as raw bytes; nullopt for anything that is
// not a local file.
std::optional<std::string> localPathOf(const QString& href)
{
    const QByteArray url = href.trimmed().toUtf8();
    if (!url.startsWith("file://")) return std::nullopt;
    QByteArray rest = url.mid(7);
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0) return std::nullopt;
    const QByteArray host = rest.left(slash);
    if (!host.isEmpty() && host != "localhost") return std::nullopt;
    rest = rest.mid(slash);
    const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
    if (end >= 0) rest.truncate(end);
    // Decoding comes after the cut, so an escaped %3F or %23 stays part of the file name.
    const QByteArray decoded = QByteArray::fromPercentEncoding(rest);
    // A decoded %00 would end the path early in C calls such as stat(), which would then test
    // another file than the one listed.
    if (decoded.contains('\0')) return std::nullopt;
    return decoded.toStdString();
}

qint64 timeOf(const QXmlStreamAttributes& attributes)
{
    // The latest valid time of the three wins. With none the result is 0, and syncRecentLinks()
    // then leaves the link's time alone.
    qint64 best = 0;
    for (const char* name : {"visited", "modified", "added"}) {
        const QDateTime t = QDateTime::fromString(attributes.value(QLatin1String(name)).toString(), Qt::ISODate);
        if (t.isValid()) best = std::max(best, t.toSecsSinceEpoch());
    }
    return best;
}

std::map<std::string, Recent> readList(const std::string& xbel, Error* err)
{
    std::map<std::string, Recent> byLinkName;
    File file = File::openNative(xbel, File::Read, err);
    if (!file.isOpen()) {
        // Only the error of a missing list is wiped; other open errors stay in err.
        if (err && err->code == FsError::NotFound) *err = Error{};
        return byLinkName;
    }
    const int64_t size = file.size();
    if (size < 0 || size > MaxListBytes) return byLinkName;
    std::string bytes(static_cast<size_t>(size), '\0');
    const int64_t n = file.read(bytes.data(), size);
    if (n < 0) return byLinkName;
    bytes.resize(static_cast<size_t>(n));

    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"bookmark") continue;
        const auto path = localPathOf(xml.attributes().value(QStringLiteral("href")).toString());
        if (!path || path->empty() || (*path)[0] != '/') continue;
        const size_t slash = path->rfind('/');
        Recent r;
        r.name = path->substr(slash + 1);
        r.folderNative = slash == 0 ? std::string("/") : path->substr(0, slash);
        r.usedAt = timeOf(xml.attributes());
        // The caption is the link's name up to its first ".lnk".
        if (!isShowableName(r.name) || QString::fromStdString(r.name).contains(u".lnk", Qt::CaseInsensitive))
            continue;
        // Linux file systems commonly allow 255 bytes in a name and ".lnk" takes 4, so document
        // names over 251 bytes are passed over.
        if (r.name.size() + 4 > 255) continue;
        struct stat st;
        if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto folderPath = toProgramPath(r.folderNative);
        if (!folderPath) continue;
        r.folderPath = *folderPath;
        // Tested here so that the same call in syncRecentLinks() cannot come back empty and
        // produce a link without content.
        if (recentLinkBytes(r.folderPath).empty()) continue;
        const std::string linkName = r.name + ".lnk";
        const auto it = byLinkName.find(linkName);
        // Only a strictly later use replaces the entry; at equal times the one read first stays.
        if (it == byLinkName.end() || it->second.usedAt < r.usedAt)
            byLinkName[linkName] = r;
    }
    // A list broken half-way still yields the entries read before the break.
    return byLinkName;
}

std::optional<std::string> readSmallFile(const std::string& native)
{
    struct stat st;
    // lstat() keeps symbolic links from passing as links of ours, and the type test comes before
    // opening because a FIFO could block the open.
    if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(FirstKilobyte))
        return std::nullopt;
    File file = File::openNative(native, File::Read);
    if (!file.isOpen()) return std::nullopt;
    std::string bytes(FirstKilobyte, '\0');
    const int64_t n = file.read(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

}  // namespace

std::string recentlyUsedListNative()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string base = data && data[0] == '/' ? std::string(data) : home() + "/.local/share";
    return base + "/recently-used.xbel";
}

std::string recentLinkBytes(const QString& folderPath)
{
    // The reader cuts the text at the last colon it meets from the end.
    if (folderPath.size() < 2 || folderPath[1] != u':' || folderPath.indexOf(u':', 2) >= 0)
        return {};
    const std::string folder = folderPath.toStdString();
    std::string bytes(Magic);
    // This NUL separates the marker from the folder. The marker has 27 bytes, so "C:\docs" makes
    // 27 + 1 + 7 = 35 bytes, and a folder may take up to 996 bytes of UTF-8.
    bytes.push_back('\0');
    bytes += folder;
    return bytes.size() <= FirstKilobyte ? bytes : std::string();
}

bool isOwnRecentLink(const std::string& bytes)
{
    // The size must exceed the marker's, not just equal it, so that the byte tested for NUL
    // exists.
    return bytes.size() > Magic.size() && std::string_view(bytes).substr(0, Magic.size()) == Magic
           && bytes[Magic.size()] == '\0';
}

RecentSync syncRecentLinks(const std::string& xbelNative, const std::string& recentFolder, Error* err)
{
    RecentSync result;
    Error listErr;
    const auto recents = readList(xbelNative, &listErr);

    const OwnedDir dir(::opendir(recentFolder.c_str()));
    if (!dir) {
        if (err) *err = Error{fromErrno(errno), QString::fromStdString(recentFolder), errno};
        return result;
    }
    std::map<std::string, std::string> existing;   // our own links: name -> bytes
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lnk") != 0) continue;
        if (auto bytes = readSmallFile(recentFolder + "/" + name); bytes && isOwnRecentLink(*bytes))
            existing[name] = *bytes;
    }

    Error firstErr;
    for (const auto& [linkName, r] : recents) {
        const std::string native = recentFolder + "/" + linkName;
        const std::string bytes = recentLinkBytes(r.folderPath);
        const auto old = existing.find(linkName);
        struct stat st;
        // lstat() also finds a dangling symbolic link, so that too counts as taken and is not
        // replaced.
        if (old == existing.end() && ::lstat(native.c_str(), &st) == 0)
            continue;   // someone else's file of that name: leave it
        if (old != existing.end() && old->second == bytes) {
            ++result.kept;
        } else {
            Error e;
            if (!detail::writeNativeAtomically(native, QString::fromStdString(native), bytes, true, -1, &e)) {
                // The first write error is remembered for the caller, and the remaining links are
                // still brought up to date.
                if (!firstErr) firstErr = e;
                continue;
            }
            ++result.written;
        }
        // Kept links get the time as well, because a document may have been used again while its
        // folder, and so the link's content, stayed the same.
        if (r.usedAt > 0) {
            const struct timespec times[2] = {{r.usedAt, 0}, {r.usedAt, 0}};
            ::utimensat(AT_FDCWD, native.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
    }
    // existing holds only files that carried the marker when the folder was scanned, so other
    // files are not considered for removal.
    for (const auto& [name, bytes] : existing) {
        if (recents.count(name)) continue;
        if (::unlink((recentFolder + "/" + name).c_str()) == 0) ++result.removed;
    }
    // An error from writing a link takes precedence over one from reading the list.
    if (err) *err = firstErr ? firstErr : listErr;
    return result;
}

RecentSync syncRecentLinks(Error* err)
{
    return syncRecentLinks(recentlyUsedListNative(), windowsFolderNative() + "/Recent", err);
}

}  // namespace core

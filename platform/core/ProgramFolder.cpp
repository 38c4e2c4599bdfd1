/*
 * Locates the program folder from the environment, creates it, gives it a program path, fills it
 * with shipped files and clears leftovers of saves. The location is worked out anew at each call,
 * while the drive map is shared state: a drive added for the folder by one call is found there by
 * the next. Installing does not create the folder, so setUpProgramFolder comes first.
 */
#include "ProgramFolder.h"

#include "DriveMap.h"
#include "FileService.h"
#include "FileServiceDetail.h"
#include "OwnedFd.h"
#include "ProgramPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string home()
{
    // A relative HOME is passed over in favour of the password entry, and "/" is the last resort.
    std::string h = env("HOME");
    if (!h.empty() && h[0] == '/') return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}
}  // namespace

std::string programFolderNative()
{
    // Taken as it stands, with nothing appended, whereas XDG_DATA_HOME=/d gives "/d/tavo5".
    // Relative values are ignored, since they would depend on the working directory.
    const std::string configured = env("TAVO_HOME");
    if (!configured.empty() && configured[0] == '/') return configured;
    std::string data = env("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/') data = home() + "/.local/share";
    return data + "/tavo5";
}

bool createFolderTree(const std::string& native, int* sysErrno)
{
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        if (sysErrno) *sysErrno = ENOTDIR;
        return false;
    }
    // Parents come first: for "/a/b/c" with only "/a" there, the calls go down to "/a", then "b"
    // and "c" are made. A slash at position 0 ends the recursion, so "/" itself is never asked
    // for.
    const size_t slash = native.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !createFolderTree(native.substr(0, slash), sysErrno))
        return false;
    // EEXIST is accepted because another process may make the folder after the stat above; it also
    // lets a trailing slash through, where the recursion has just made the same folder.
    if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) {
        if (sysErrno) *sysErrno = errno;
        return false;
    }
    return true;
}

std::optional<QString> programPathForFolder(const std::string& native, const QString& label)
{
    if (auto path = toProgramPath(native))
        return path;
    // Runs from Z down to C, so A and B are never given out.
    for (char16_t letter = u'Z'; letter >= u'C'; --letter) {
        if (driveMap().find(QChar(letter))) continue;
        driveMap().addDrive({QChar(letter), native, DriveFixed, label});
        // Only the first free letter is tried; if the path still does not convert, the result is
        // nullopt and the added drive stays mapped.
        if (auto path = toProgramPath(native)) return path;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> setUpProgramFolder(Error* err)
{
    const std::string native = programFolderNative();
    int e = 0;
    if (!createFolderTree(native, &e)) {
        if (err) *err = Error{fromErrno(e), QString::fromStdString(native), e};
        return std::nullopt;
    }
    auto path = programPathForFolder(native, QStringLiteral("TAVO"));
    // No system call failed here, hence errno 0.
    if (!path && err) *err = Error{FsError::BadPath, QString::fromStdString(native), 0};
    return path;
}

QString programFolder()
{
    return programPathForFolder(programFolderNative(), QStringLiteral("TAVO")).value_or(QString());
}

int installShippedFiles(const std::string& sourceFolder, Error* err)
{
    const std::string target = programFolderNative();
    const OwnedDir dir(::opendir(sourceFolder.c_str()));
    if (!dir) {
        if (err) *err = Error{fromErrno(errno), QString::fromStdString(sourceFolder), errno};
        return -1;
    }
    int copied = 0;
    bool ok = true;
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (!isShowableName(name)) continue;
        const std::string from = sourceFolder + "/" + name;
        const std::string to = target + "/" + name;
        struct stat st, there;
        // stat follows links, so a link to a regular file is copied as its contents; whatever
        // cannot be looked at is skipped without counting as a failure.
        if (::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // lstat makes even a dangling link count as present.
        if (::lstat(to.c_str(), &there) == 0) continue;   // the user's copy stays
        Error e;
        File in = File::openNative(from, File::Read, &e);
        std::string bytes;
        if (in.isOpen()) {
            bytes.resize(static_cast<size_t>(st.st_size));
            const int64_t n = in.read(bytes.data(), st.st_size);
            if (n < 0) e = in.lastError();
            else bytes.resize(static_cast<size_t>(n));
        }
        const QString path = QString::fromStdString(to);
        if (!in.isOpen() || e || !detail::writeNativeAtomically(to, path, bytes, false, st.st_mode & 07777, &e)) {
            // The first failure is the one reported. The loop goes on with the other files, so -1
            // can be returned although some were copied.
            if (err && ok) *err = e;
            ok = false;
            continue;
        }
        ++copied;
    }
    if (ok && err) *err = Error{};
    return ok ? copied : -1;
}

int removeStaleSaveFiles() { return removeStaleSaveFiles(programFolderNative()); }

int removeStaleSaveFiles(const std::string& nativeFolder)
{
    const OwnedFd folder(::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return 0;
    // Temporaries with any tag other than "save" are left alone.
    return detail::removeStaleTemporaries(folder.fd(), [](const char* tag) { return std::strcmp(tag, "save") == 0; });
}

}  // namespace core

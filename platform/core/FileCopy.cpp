// copyFile and moveEntry: the two operations that must never lose data.
#include "FileService.h"

#include "AttributeStore.h"
#include "FileServiceDetail.h"
#include "Logging.h"
#include "OwnedFd.h"
#include "ProgramPath.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace core {

using namespace detail;

namespace {

// Chunks of up to 8 MiB keep copy_file_range at disk speed; on a slow disk
// they shrink so that progress and cancel still come about every 250 ms.
constexpr int64_t MaxChunkBytes = 8 << 20;
constexpr int64_t MinChunkBytes = 256 << 10;
constexpr auto ChunkTarget = std::chrono::milliseconds(250);

struct Failure {
    FsError code = FsError::None;
    int sysErrno = 0;
    explicit operator bool() const { return code != FsError::None; }
};

Failure fromSys(int e) { return {fromErrno(e), e}; }

bool fallsBack(int e)
{
    return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF || e == ETXTBSY;
}

// Copies up to n bytes at offset; the bytes copied, 0 at the source's end, -1 on error.
int64_t copyRange(int in, int out, int64_t offset, int64_t n, bool& kernelCopy)
{
    if (kernelCopy) {
        loff_t inOff = offset, outOff = offset;
        const ssize_t r = ::copy_file_range(in, &inOff, out, &outOff, static_cast<size_t>(n), 0);
        if (r >= 0)
            return r;
        if (errno != EINTR && !fallsBack(errno))
            return -1;
        kernelCopy = false;
    }
    static thread_local std::vector<char> buffer(1 << 20);
    const int64_t want = std::min<int64_t>(n, static_cast<int64_t>(buffer.size()));
    ssize_t r;
    do
        r = ::pread(in, buffer.data(), static_cast<size_t>(want), offset);
    while (r < 0 && errno == EINTR);
    if (r <= 0)
        return r;
    for (ssize_t done = 0; done < r;) {
        const ssize_t w = ::pwrite(out, buffer.data() + done, static_cast<size_t>(r - done), offset + done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += w;
    }
    return r;
}

// Copies the data of a regular file, skipping holes so that sparse files
// stay sparse; chunks between fault checks and progress calls.
Failure copyData(int in, int out, int64_t size, bool mayHaveHoles, const QString& target, const CopyOptions& options)
{
    bool kernelCopy = true;
    // A file with a block for every byte has no holes to look for.
    bool holesKnown = mayHaveHoles;
    int64_t dataWritten = 0;  // the end of the last data written
    int64_t chunk = MaxChunkBytes;
    int64_t position = 0;
    while (position < size) {
        int64_t dataStart = position, dataEnd = size;
        if (holesKnown) {
            dataStart = ::lseek(in, position, SEEK_DATA);
            if (dataStart < 0) {
                if (errno == ENXIO)
                    break;  // only a hole remains
                holesKnown = false;
                dataStart = position;
            } else {
                dataEnd = ::lseek(in, dataStart, SEEK_HOLE);
                if (dataEnd < 0 || dataEnd > size)
                    dataEnd = size;
            }
        }
        for (int64_t offset = dataStart; offset < dataEnd;) {
            if (const auto code = faults().check(FsOp::Write, target))
                return {*code, 0};
            const auto started = std::chrono::steady_clock::now();
            int64_t chunkEnd = std::min(dataEnd, offset + chunk);
            while (offset < chunkEnd) {
                const int64_t n = copyRange(in, out, offset, chunkEnd - offset, kernelCopy);
                if (n < 0)
                    return fromSys(errno);
                if (n == 0)
                    return {FsError::Changed, 0};  // the source shrank while we copied it
                offset += n;
            }
            dataWritten = offset;
            const auto took = std::chrono::steady_clock::now() - started;
            if (took > ChunkTarget)
                chunk = std::max(MinChunkBytes, chunk / 2);
            else if (took < ChunkTarget / 4)
                chunk = std::min(MaxChunkBytes, chunk * 2);
            if (options.progress && !options.progress(offset, size))
                return {FsError::Cancelled, 0};
        }
        position = dataEnd;
    }
    // Trailing holes, and the final length (a file written to its end has it).
    if (dataWritten != size && ::ftruncate(out, size) != 0)
        return fromSys(errno);
    return {};
}

// The open source is still the file it was when opened: not shortened,
// appended to or rewritten meanwhile, so that the copy holds one whole
// version of it.
Failure unchangedSinceOpened(int in, const struct stat& opened)
{
    struct stat now;
    if (::fstat(in, &now) != 0)
        return fromSys(errno);
    if (identityOf(now) != identityOf(opened))
        return {FsError::Changed, 0};
    return {};
}

// The program path of the entry named as native's last part, in the folder of path.
QString besideOf(const QString& path, const std::string& native)
{
    const size_t slash = native.rfind('/');
    return joinPath(parentOf(path),
                    QString::fromStdString(slash == std::string::npos ? native : native.substr(slash + 1)));
}

// Puts what was taken away back under its name, never over an entry put
// there meanwhile: then it stays under its private name, which is logged.
void putBack(const Place& aside, const Place& at, const QString& path)
{
    if (placeEntry(aside, at, false, false) != 0)
        qCWarning(coreLog()).noquote() << path << "stays under" << QString::fromStdString(aside.name);
}

// Commits a finished copy over the file the caller agreed to replace, and
// over nothing else: that file is taken away under a private name (a
// `move` one, which no clean-up removes: until the copy has its name it is
// the only one), checked, and removed only once the copy stands under the
// name, committed without replace.
Failure replaceAgreedTarget(const Place& temporary, const Place& target, const QString& to,
                            const std::optional<FileIdentity>& agreed)
{
    int e = 0;
    const std::string taken = takeAway(target, &e);
    if (taken.empty()) {
        if (e != ENOENT)
            return fromSys(e);
        return fromSys(placeEntry(temporary, target, false, false));  // gone meanwhile: nothing to replace
    }
    const Place aside{target.dirfd, taken, target.folder};
    struct stat st;
    if (::fstatat(aside.dirfd, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || (agreed && identityOf(st) != *agreed)) {
        putBack(aside, target, to);
        return {FsError::TargetChanged, 0};
    }
    if (const int c = placeEntry(temporary, target, false, false)) {
        putBack(aside, target, to);
        return fromSys(c);
    }
    unlinkEntry(aside, to, st, nullptr);
    return {};
}

}  // namespace

namespace detail {

FileIdentity identityOf(const struct stat& st)
{
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                        static_cast<int64_t>(st.st_size),
                        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<FileIdentity> fileIdentityAt(const Place& at, const QString& path, Error* err)
{
    struct stat lst;
    if (!passFault(FsOp::Stat, path, err))
        return std::nullopt;
    if (::fstatat(at.dirfd, at.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0) {
        failErrno(err, path, errno);
        return std::nullopt;
    }
    return identityOf(lst);
}

bool deleteCopiedSourceAt(const Place& at, const QString& path, const FileIdentity& copied, Error* err)
{
    // Taken away under a private name first, then checked: a check followed
    // by an unlink of the name would remove a new file that another program
    // saved under it in between (editors save by renaming over the old one).
    if (!passFault(FsOp::DeleteFile, path, err))
        return false;
    int e = 0;
    const std::string taken = takeAway(at, &e);
    if (taken.empty())
        return failErrno(err, path, e);
    const Place aside{at.dirfd, taken, at.folder};
    struct stat lst;
    const bool same =
        ::fstatat(aside.dirfd, aside.c_str(), &lst, AT_SYMLINK_NOFOLLOW) == 0 && identityOf(lst) == copied;
    Error removeErr;
    if (same && passFault(FsOp::DeleteFile, path, &removeErr) && unlinkEntry(aside, path, lst, &removeErr)) {
        if (err)
            *err = Error{};
        return true;
    }
    // Back under its name, never over a file put there meanwhile: then it
    // stays under the private name, and the error names that.
    const bool back = passFault(FsOp::Move, path, nullptr) && placeEntry(aside, at, false, false) == 0;
    const QString stays = back ? path : besideOf(path, taken);
    if (!same)
        return fail(err, FsError::Changed, stays);
    return fail(err, removeErr.code, stays, removeErr.sysErrno);
}

}  // namespace detail

std::optional<FileIdentity> fileIdentity(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return std::nullopt;
    return fileIdentityAt(placeOf(native), path, err);
}

bool deleteCopiedSource(const QString& path, const FileIdentity& copied, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return deleteCopiedSourceAt(placeOf(native), path, copied, err);
}

namespace detail {

bool copyFileAt(const Place& source, const QString& from, const Place& target, const QString& to,
                const CopyOptions& options, Error* err)
{
    if (!passFault(FsOp::CopyFile, from, err) || !passFault(FsOp::CopyFile, to, err))
        return false;

    struct stat srcLst, srcTarget;
    bool srcTargetOk;
    if (::fstatat(source.dirfd, source.c_str(), &srcLst, AT_SYMLINK_NOFOLLOW) != 0)
        return failErrno(err, from, errno);
    const Kind srcKind = kindOf(source, srcLst, &srcTarget, &srcTargetOk);
    const bool srcIsLink = S_ISLNK(srcLst.st_mode);
    // A link copies as a link, whatever it points at (a folder too); it is never followed.
    if (srcKind != Kind::File && !(srcIsLink && srcKind == Kind::Folder))
        return fail(err, FsError::AccessDenied, from, srcKind == Kind::Folder ? EISDIR : 0);

    // Everything that refuses the copy is decided before anything is written.
    struct stat dstLst;
    if (::fstatat(target.dirfd, target.c_str(), &dstLst, AT_SYMLINK_NOFOLLOW) == 0) {
        if (sameInode(srcLst, dstLst) || (srcIsLink && srcTargetOk && sameInode(srcTarget, dstLst)))
            return fail(err, FsError::SameFile, to);
        if (!options.replaceAgreed)
            return fail(err, FsError::Exists, to, EEXIST);
        // What is never replaced comes first: a read-only file put in the
        // agreed one's place is refused as any read-only target.
        const Kind dstKind = kindOf(target, dstLst, nullptr, nullptr);
        if (dstKind != Kind::File && !S_ISLNK(dstLst.st_mode))
            return fail(err, FsError::AccessDenied, to, dstKind == Kind::Folder ? EISDIR : 0);
        if (!S_ISLNK(dstLst.st_mode) && !(dstLst.st_mode & S_IWUSR))
            return fail(err, FsError::AccessDenied, to);
        if (options.agreed && identityOf(dstLst) != *options.agreed)
            return fail(err, FsError::TargetChanged, to);
    } else if (errno != ENOENT) {
        return failErrno(err, to, errno);
    }

    // A temporary name beside the target, once this run has made it: the
    // only name a failure removes (a file that holds a name we tried is
    // someone else's).
    Place temporary{target.dirfd, {}, target.folder};
    const auto makeTemporaryBy = [&](const std::function<int(const Place&)>& make) {
        int e = 0;
        temporary.name = makeTemporary(
            target, "copy",
            [&](const std::string& name) {
                return make({target.dirfd, name, target.folder});
            },
            &e);
        return e;
    };
    Failure failure;
    bool unnamed = false;  // the data went into an unnamed file (O_TMPFILE)
    bool placed = false;   // the copy stands under its final name
    if (srcIsLink) {
        std::vector<char> link(static_cast<size_t>(std::max<off_t>(srcLst.st_size, 255)) + 1);
        const ssize_t n = ::readlinkat(source.dirfd, source.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size())
            return failErrno(err, from, n < 0 ? errno : ENAMETOOLONG);
        link[static_cast<size_t>(n)] = 0;
        if (const int e = makeTemporaryBy(
                [&](const Place& t) { return ::symlinkat(link.data(), t.dirfd, t.c_str()) == 0 ? 0 : errno; }))
            return failErrno(err, to, e);
        const struct timespec times[2] = {srcLst.st_atim, srcLst.st_mtim};
        ::utimensat(temporary.dirfd, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW);
        if (options.copied)
            *options.copied = identityOf(srcLst);
    } else {
        const OwnedFd in(::openat(source.dirfd, source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!in.isOpen())
            return failErrno(err, from, errno);
        struct stat inSt;
        if (::fstat(in.fd(), &inSt) != 0 || !sameInode(inSt, srcLst))
            return fail(err, FsError::InUse, from);  // replaced under our feet
        if (options.copied)
            *options.copied = identityOf(inSt);
        // Without attributes to store by name, the data goes into an unnamed
        // file in the target folder that gets its name only once complete:
        // one change of the folder fewer than a temporary name and a rename
        // (measured: a tree of small files copies about a fifth faster), and
        // a killed copy leaves nothing behind at all. Made with the source's
        // mode, so that the usual umask leaves nothing to change afterwards.
        const auto stored = AttributeStore::instance().load(source.wholePath(), srcLst);
        OwnedFd out = stored ? OwnedFd() : openUnnamed(target.dirfd, folderOf(target.name), to, inSt.st_mode & 0777);
        unnamed = out.isOpen();
        // Stored flags need a writable file, also when the source is read-only:
        // the final mode follows once they are written.
        if (!unnamed) {
            if (const int e = makeTemporaryBy([&](const Place& t) {
                    out.reset(::openat(t.dirfd, t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                       (inSt.st_mode & 0777) | (stored ? S_IWUSR : 0)));
                    return out.isOpen() ? 0 : errno;
                }))
                return failErrno(err, to, e);
        }
        failure = copyData(in.fd(), out.fd(), inSt.st_size, static_cast<int64_t>(inSt.st_blocks) * 512 < inSt.st_size,
                           to, options);
        struct stat outSt;
        if (!failure && ::fstat(out.fd(), &outSt) != 0)
            failure = fromSys(errno);
        if (!failure && stored) {
            int e = 0;
            if (!AttributeStore::instance().store(temporary.wholePath(), outSt, stored, &e))
                failure = fromSys(e);
        }
        if (!failure)
            failure = fromSys(giveNewFileMode(out.fd(), outSt.st_mode, inSt.st_mode, to));
        if (!failure) {
            const struct timespec times[2] = {inSt.st_atim, inSt.st_mtim};
            if (::futimens(out.fd(), times) != 0)
                failure = fromSys(errno);
        }
        if (!failure)
            failure = unchangedSinceOpened(in.fd(), inSt);
        if (!failure && unnamed) {
            // Named only now, never over an entry; the file agreed to be
            // replaced is replaced through a temporary name, as a named copy's.
            const int e = linkUnnamed(out.fd(), target);
            if (e == 0)
                placed = true;
            else if (e != EEXIST || !options.replaceAgreed)
                failure = fromSys(e);
            else if (const int t =
                         makeTemporaryBy([fd = out.fd()](const Place& name) { return linkUnnamed(fd, name); }))
                failure = fromSys(t);
        }
        // The data written may fail to reach the disk only at the close:
        // then the copy fails. The source was only read.
        if (const int e = out.close(); e != 0 && !failure) {
            failure = fromSys(e);
            if (placed)
                ::unlinkat(target.dirfd, target.c_str(), 0);  // there was nothing under the name before
            placed = false;
        }
    }
    if (!failure && !placed)
        failure = options.replaceAgreed ? replaceAgreedTarget(temporary, target, to, options.agreed)
                                        : fromSys(placeEntry(temporary, target, false, false));
    if (!failure && options.placed) {
        struct stat made;
        if (::fstatat(target.dirfd, target.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0)
            *options.placed = identityOf(made);
    }
    if (failure) {
        if (!temporary.name.empty())
            ::unlinkat(temporary.dirfd, temporary.c_str(), 0);
        return fail(err, failure.code, failure.code == FsError::Changed ? from : to, failure.sysErrno);
    }
    if (err)
        *err = Error{};
    return true;
}

}  // namespace detail

bool copyFile(const QString& from, const QString& to, const CopyOptions& options, Error* err)
{
    std::string source, target;
    if (!resolve(from, source, err) || !resolve(to, target, err))
        return false;
    return copyFileAt(placeOf(source), from, placeOf(target), to, options, err);
}

namespace detail {

bool checkRename(const QString& from, const QString& to, std::string& source, std::string& target, struct stat& lst,
                 Error* err, Letters letters)
{
    if (!passFault(FsOp::Move, from, err) || !passFault(FsOp::Move, to, err))
        return false;
    const QChar fromDrive = driveLetterOf(from), toDrive = driveLetterOf(to);
    if (letters == Letters::Same && !fromDrive.isNull() && !toDrive.isNull() && fromDrive != toDrive)
        return fail(err, FsError::CrossDrive, to);
    if (!resolve(from, source, err) || !resolve(to, target, err))
        return false;
    const QString fromNorm = *normalizePath(from), toNorm = *normalizePath(to);
    if (fromNorm.size() == 2)
        return fail(err, FsError::AccessDenied, from);
    if (::lstat(source.c_str(), &lst) != 0)
        return failErrno(err, from, errno);
    if (kindOf(placeOf(source), lst, nullptr, nullptr) == Kind::Special)
        return fail(err, FsError::AccessDenied, from);
    if (fromNorm == toNorm)
        return fail(err, FsError::Exists, to, EEXIST);
    if (S_ISDIR(lst.st_mode) && toNorm.startsWith(fromNorm + u'\\'))
        return fail(err, FsError::BadPath, to, EINVAL);
    return true;
}

bool failRename(const QString& from, const QString& to, int e, Error* err)
{
    if (e == EINVAL)
        return fail(err, FsError::BadPath, to, EINVAL);
    return failErrno(err, fromErrno(e) == FsError::Exists ? to : from, e);
}

}  // namespace detail

namespace {

bool moveOrRename(const QString& from, const QString& to, bool copyAcrossFileSystems, Letters letters, Error* err)
{
    std::string source, target;
    struct stat lst;
    if (!checkRename(from, to, source, target, lst, err, letters))
        return false;
    const bool realFolder = S_ISDIR(lst.st_mode);

    Failure failure;
    if (const int e = renameNoReplace(placeOf(source), placeOf(target), realFolder))
        failure = fromSys(e);
    if (failure.sysErrno == EXDEV) {
        // Another file system: a file that moveEntry moves is copied,
        // checked and its source deleted; a folder, and whatever the renames
        // move, is the caller's to copy.
        if (realFolder || !copyAcrossFileSystems)
            return fail(err, FsError::Io, from, EXDEV);
        FileIdentity copied;
        CopyOptions options;
        options.copied = &copied;
        Error copyErr;
        if (!copyFile(from, to, options, &copyErr)) {
            if (err)
                *err = copyErr;
            return false;
        }
        // The copy holds all the source held when it was read, and the
        // source is still that file, unchanged: else it stays.
        struct stat made;
        const bool complete =
            ::lstat(target.c_str(), &made) == 0 && (S_ISLNK(made.st_mode) || made.st_size == copied.size);
        Error deleteErr{FsError::Io, from, EIO};
        if (!complete || !deleteCopiedSourceAt(placeOf(source), from, copied, &deleteErr)) {
            ::unlink(target.c_str());  // keep the source, leave no second copy
            if (err)
                *err = deleteErr;
            return false;
        }
        failure = {};
    }
    if (failure)
        return failRename(from, to, failure.sysErrno, err);
    if (err)
        *err = Error{};
    return true;
}

}  // namespace

bool moveEntry(const QString& from, const QString& to, Error* err)
{
    return moveOrRename(from, to, true, Letters::Same, err);
}

bool renameEntry(const QString& from, const QString& to, Error* err)
{
    return moveOrRename(from, to, false, Letters::Same, err);
}

bool renameAcrossDrives(const QString& from, const QString& to, Error* err)
{
    return moveOrRename(from, to, false, Letters::Any, err);
}

}  // namespace core

#pragma once
// Helpers shared by the file-service sources (internal to the core).
#include "FaultInjector.h"
#include "FileService.h"
#include "OwnedFd.h"

#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace core::detail {

// An entry as the system calls reach it: a name in an open folder (dirfd),
// or AT_FDCWD and a whole native path. Every call takes its *at form, so an
// entry of an open folder is never found by looking its folder's path up again.
struct Place {
    int dirfd = AT_FDCWD;
    std::string name;
    std::string folder;  // the open folder's native path, when dirfd is one

    // For the calls that have no *at form (extended attributes): the open
    // folder through /proc/self/fd, or its path where /proc is missing.
    std::string wholePath() const;
    const char* c_str() const { return name.c_str(); }
};
// A whole native path (out of line: the restore program is built for size).
Place placeOf(const std::string& native);
// The place of an entry of an open folder.
Place placeIn(int dirfd, const std::string& folderNative, const std::string& name);

// Sets *err (when given) and returns false.
bool fail(Error* err, FsError code, const QString& path, int sysErrno = 0);
// From errno; a missing path on a drive whose folder is gone is NotReady.
bool failErrno(Error* err, const QString& path, int e);

// Consults the fault injector; false (with *err set) when a fault fires.
bool passFault(FsOp op, const QString& path, Error* err);
// Resolves a program path; false with BadPath when it cannot.
bool resolve(const QString& path, std::string& native, Error* err);

enum class Kind { File, Folder, Special };
// The kind an entry shows as: a link reads as its target, a dangling link
// as a file; FIFOs, sockets and devices (also behind links) are Special.
// target receives the followed stat when lst is a link that resolves.
Kind kindOf(const Place& at, const struct stat& lst, struct stat* target, bool* targetOk);
Kind kindOfMode(mode_t mode);

// The attribute word from what the entry is and what is stored for it.
uint32_t attributeWord(bool isFolder, mode_t mode, std::optional<uint32_t> stored);

// Bits kept in the extended attribute (or the fallback table).
constexpr uint32_t StorableAttributes = AttrHidden | AttrSystem | AttrArchive | AttrTemporary;

// Who made a temporary name, as the name tells it: its kind ("copy",
// "move", "part", "save"), the first 12 hex digits of the machine id and
// of the boot id (all zeros where an id could not be read; empty in an
// older version's name, which has neither) and the process id.
struct TemporaryOwner {
    std::string tag;
    std::string machine;
    std::string boot;
    int pid = 0;
};
// The one form of the program's temporary names:
// ".tavo-TAG-MACHINE-BOOT-PID-BITS.tmp" (BITS: 16 hex digits), or an older
// version's ".tavo-TAG-PID-BITS.tmp" when owner has no machine.
std::string temporaryName(const TemporaryOwner& owner, uint64_t bits);
// The owner a name of that form tells (also an older version's); nullopt
// for any other name.
std::optional<TemporaryOwner> temporaryOwner(const std::string& name);
// A name beside the target for a file that is renamed into place later:
// this machine, boot and process, and random bits fresh for every name.
std::string temporarySibling(const std::string& native, const char* tag);
// Tests only: the random bits of the names come from source (empty: the
// system's random source again).
void setTemporaryNameBits(std::function<uint64_t()> source);
// Makes an entry under a fresh temporary name beside the place beside
// (a bare name there for a bare name): make gets the name and returns 0 or
// an errno, and a name already taken (EEXIST) is never touched, another one
// is tried. A writer that stages a file (every kind but "move") first
// clears the folder's stale temporaries (sweepStaleTemporaries). The name
// made, or empty with *e (if given) set.
std::string makeTemporary(const Place& beside, const char* tag, const std::function<int(const std::string&)>& make,
                          int* e);
// The kinds of temporary that stage a file being written: all but a
// move's, which may hold the only copy of a file saved over a moved source.
bool isStagedKind(const char* tag);
// Removes from the open folder the regular files under temporary names of
// the kinds ofKind accepts that are stale: made on this machine in this
// boot by a process that is gone, on this machine in another boot, or else
// (another machine, an id not known, an older version's name) untouched
// for 24 hours. Links and folders stay. The number removed.
int removeStaleTemporaries(int folderFd, bool (*ofKind)(const char* tag));
// removeStaleTemporaries of the staged kinds in the folder of beside, once
// per folder (device and inode) in the life of the process.
void sweepStaleTemporaries(const Place& beside);
// Tests only: every folder is swept again.
void forgetSweptFolders();

// The folder part of a native path ("." for a bare name).
std::string folderOf(const std::string& native);
// A file without a name in a folder (the open dirfd, or folder's path when
// dirfd is AT_FDCWD), named by linkUnnamed only once complete, so that
// nothing is left behind when the writer dies. None held where the file
// system or the system has none (FAT, exFAT, network, FUSE): the caller then
// writes a named temporary. path: the final name, for the fault injector.
OwnedFd openUnnamed(int dirfd, const std::string& folder, const QString& path, mode_t mode);
// Gives the unnamed file fd the name at (never over an existing entry): 0
// or an errno.
int linkUnnamed(int fd, const Place& at);

// Puts a finished entry of this run (a temporary name it made) under its
// final name: 0 or an errno. Without replace never over an existing entry,
// also where the file system lacks RENAME_NOREPLACE: a hard link, else a
// look just before the rename.
int placeEntry(const Place& from, const Place& to, bool replace, bool isFolder);
inline int placeEntry(const std::string& from, const std::string& to, bool replace, bool isFolder)
{
    return placeEntry(placeOf(from), placeOf(to), replace, isFolder);
}
// Renames an entry that is not this run's own (a user's file) without
// replacing: 0 or an errno (EEXIST when to is taken). Its old name goes in
// the same step as its new one comes, also where the file system lacks
// RENAME_NOREPLACE (the new name is claimed first), so that a file another
// program saves under the old name meanwhile is never the one renamed or
// removed. A folder there is renamed after a look, as placeEntry does.
int renameNoReplace(const Place& from, const Place& to, bool isFolder);
// Takes the file or link at `at` away under a fresh private name beside it
// (".tavo-move-..."), in one step: the private name, or empty with *e (if
// given) set (ENOENT when nothing stands there).
std::string takeAway(const Place& at, int* e);

// The file service's calls on a place; path names the entry for the fault
// injector and in errors. The public calls resolve a program path and come here.
std::optional<FindData> fileInfoAt(const Place& at, const QString& path, Error* err);
uint32_t getAttributesAt(const Place& at, const QString& path, Error* err);
// How an attribute change ends. Stored: as the store takes the flags (the
// in-process table where the drive has no extended attributes). Kept: read
// back from the drive, the mode from the entry and the flags from its
// extended attribute; what the drive did not keep fails the change.
enum class AttributeChange { Stored, Kept };
// checked: the entry the caller looked at, when it did.
bool setAttributesAt(const Place& at, const QString& path, uint32_t attributes, const std::optional<EntryId>& checked,
                     Error* err, AttributeChange how = AttributeChange::Stored);
bool createFolderAt(const Place& at, const QString& path, Error* err);
// A drive root is the caller's to refuse.
bool removeFolderAt(const Place& at, const QString& path, Error* err);
bool deleteFileAt(const Place& at, const QString& path, Error* err);
// Unlinks a file or link (lst: its own stat) and drops its attribute row
// when the file goes with it.
bool unlinkEntry(const Place& at, const QString& path, const struct stat& lst, Error* err);
bool copyFileAt(const Place& from, const QString& fromPath, const Place& to, const QString& toPath,
                const CopyOptions& options, Error* err);

// Whether a rename holds its two names to one drive letter.
enum class Letters { Same, Any };
// What every rename checks before it touches anything: faults on both
// names, one drive letter (unless letters says Any), a source that is no
// drive root, no FIFO, socket or device, not the target itself, and no
// folder moved into itself. source, target and lst receive both Linux
// paths and the source's lstat.
bool checkRename(const QString& from, const QString& to, std::string& source, std::string& target, struct stat& lst,
                 Error* err, Letters letters = Letters::Same);
// A rename that failed with errno e: false, with *err about the target
// when it exists, else about the source.
bool failRename(const QString& from, const QString& to, int e, Error* err);

// Writes bytes under a temporary name beside native, then renames it into
// place (replacing only when replace is set). mode < 0 keeps the old
// file's mode, or the default for a new one. path names it in errors.
bool writeNativeAtomically(const std::string& native, const QString& path, const std::string& bytes, bool replace,
                           int mode, Error* err);

// Whether errno e of a mode change says that the drive cannot hold that
// mode: FAT through FUSE has no mode change at all (ENOSYS), a kernel FAT
// drive refuses all but its write bits (EPERM), others say EOPNOTSUPP. For a
// file that this run made, and so owns, nothing else gives these.
bool refusesMode(int e);
// The fault injector's word on a mode change of path (FsOp::ChangeMode):
// nullopt to go on, else the errno the change fails with, 0 for a change
// that succeeds without effect.
std::optional<int> modeChangeFault(const QString& path);
// Gives a file that this run made (fd, now of mode current) the mode
// wanted, as far as its drive holds modes: 0, or the errno of a failure
// other than the drive's refusal, which keeps the mode the drive gave it.
// Where the whole mode is refused, a read-only one still goes across as far
// as the drive allows: its write bits alone are cleared (a kernel FAT drive
// holds read-only there). path names the file for the fault injector.
int giveNewFileMode(int fd, mode_t current, mode_t wanted, const QString& path);
// The same for a file whose mode is looked up first.
int giveNewFileMode(int fd, mode_t wanted, const QString& path);

int64_t seconds(const struct timespec& ts);
// Free and total bytes and the cluster size of a statvfs, in 64 bits.
DiskSpace spaceOf(const struct statvfs& vfs);
FileIdentity identityOf(const struct stat& st);
// One entry under two looks: the same device and inode.
inline bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
// The move's deletion of its source at a place (see deleteCopiedSource).
bool deleteCopiedSourceAt(const Place& at, const QString& path, const FileIdentity& copied, Error* err);
std::optional<FileIdentity> fileIdentityAt(const Place& at, const QString& path, Error* err);

}  // namespace core::detail

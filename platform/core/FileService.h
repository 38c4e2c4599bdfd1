#pragma once
// File and disk services with the Windows semantics the program relies on,
// over program paths. Every call resolves the path through the drive map,
// consults the fault injector, then works on the Linux path.
#include "FsError.h"
#include "OwnedFd.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Folder;  // an open folder of a walk (FolderWalk.h)

namespace detail {
bool writeNativeAtomically(const std::string&, const QString&, const std::string&, bool, int, Error*);
}

// The Windows attribute word.
enum Attribute : uint32_t {
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrDirectory = 16,
    AttrArchive = 32,
    AttrNormal = 128,
    AttrTemporary = 256,
};

// Which entry a look-up saw: its own device and inode (a link's, not
// what it points at).
struct EntryId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const EntryId&) const = default;
};

// One entry of an enumeration or a file look-up.
struct FindData {
    std::string name;           // UTF-8, as the entry is named on disk
    uint32_t attributes = 0;    // see attributesOf(); AttrDirectory always valid
    int64_t size = 0;           // bytes, 64-bit
    int64_t lastWriteTime = 0;  // seconds since 1970-01-01 UTC; may be negative
    bool isLink = false;        // a symbolic link (to a folder it reads as a folder)
    EntryId id;                 // set by fileInfo only (zero in enumerations)
};

// A find-first/find-next enumeration of one folder with Windows wildcard
// rules on the last component ("*", "?", "*.*" matches every name, letters
// compared without case). "." and ".." come first in every folder but a
// drive root; the rest in byte order of their names. Names a program path
// cannot hold, FIFOs, sockets and devices are not listed.
class FindEnumeration {
public:
    // Which fields a caller needs. NameOnly: name, isLink and the directory
    // bit (files read as archive), no stat at all. SizeAndTime: also size,
    // last-write time and the read-only bit (one fstatat per entry, two for
    // links). FullAttributes: also hidden, system and archive as stored (one
    // extended-attribute read per entry).
    // FoldersOnly, added to any of them: only the folders (links to
    // folders among them) are listed, and of the files only the first in
    // name order, so that a caller who judges the first entry alone judges
    // the one the full listing starts with. The files are passed over on
    // their directory records (a status read only where the record does not
    // tell the type): a large folder of files costs one read of its names,
    // with no sort of the files.
    // Unsorted, added to any of them: the entries after "." and ".." come
    // in the order the file system gives them, for a caller to whom the
    // order is nothing (a deletion) and the sort of a large folder is time.
    enum Fields : unsigned {
        NameOnly = 0,
        SizeAndTime = 1,
        FullAttributes = 2,
        All = 3,
        FoldersOnly = 4,
        Unsorted = 8
    };

    ~FindEnumeration();
    // nullptr when nothing matches or the folder cannot be read; *err says why.
    static std::unique_ptr<FindEnumeration> open(const QString& pattern, unsigned fields, Error* err = nullptr);
    // Every entry of an open folder of a walk, as "*.*" lists them; the
    // folder's path is not looked up again.
    static std::unique_ptr<FindEnumeration> open(const Folder& folder, unsigned fields, Error* err = nullptr);
    // The next matching entry; false at the end.
    bool next(FindData& out);
    // Every entry not yet delivered, in order, read by up to `threads`
    // threads at once (the per-entry reads of a large folder are mostly
    // waiting on the file system). Setting stop ends the reading early;
    // the entries read by then are delivered.
    std::vector<FindData> rest(unsigned threads, const std::atomic<bool>* stop = nullptr);
    // Up to `count` entries not yet delivered, in order, each of `threads`
    // threads reading a run of them, however few: for a caller that hands
    // entries on as they come, so that a slow drive's first rows show long
    // before its last. Empty at the end.
    std::vector<FindData> nextPart(size_t count, unsigned threads, const std::atomic<bool>* stop = nullptr);
    // Whether every entry has been delivered or passed over.
    bool atEnd() const;
    // Moves on past the entry of that name, delivering nothing: the next
    // entry is the one after it. False (and at the end) when no entry left
    // has that name.
    bool skipPast(std::string_view name);
    // How many names of the folder a program path cannot hold: listed by
    // no mask, and so never touched.
    size_t namesPassedOver() const;
    // How many FIFOs, sockets and devices (and links to one) the mask
    // matched: they are never listed, so never copied.
    size_t specialsPassedOver() const;

private:
    FindEnumeration() = default;
    // The next `count` entries (at most), read in `runs` runs side by side.
    std::vector<FindData> readRuns(size_t count, size_t runs, const std::atomic<bool>* stop);
    // Reads the names of the open folder dirfd.
    static std::unique_ptr<FindEnumeration> read(OwnedFd dirfd, const QString& folderPath, const QString& pattern,
                                                 const QString& mask, unsigned fields, std::string xattrFolder,
                                                 Error* err);
    struct State;
    std::unique_ptr<State> state_;
};

// Whole listing, for callers that want a vector.
std::vector<FindData> listFolder(const QString& pattern, unsigned fields, Error* err = nullptr);
// Whether an enumeration of the folder ("C:\dir" or "C:\dir\") could
// start, found without reading an entry; *err says why not (AccessDenied
// for a folder the user may not read).
bool canListFolder(const QString& folderPath, Error* err = nullptr);
// Whether the folder holds an entry that an enumeration of it would list
// ("." and ".." not counted), read only as far as the first such entry.
// False when the folder cannot be read (*err says why).
bool folderHasEntries(const QString& folderPath, Error* err = nullptr);

// Look-ups.
std::optional<FindData> fileInfo(const QString& path, Error* err = nullptr);  // lstat, link shown as its target kind
bool exists(const QString& path);
bool isFolder(const QString& path);
// Whether a symbolic link stands at the path (not followed); false also
// when nothing can be looked at there (*err says why).
bool isLink(const QString& path, Error* err = nullptr);
// Read-only from the owner's write bit (files only); hidden, system and
// archive from the extended attribute user.tavo.attrib (or an in-process
// table where the file system refuses extended attributes).
uint32_t getAttributes(const QString& path, Error* err = nullptr);  // 0xFFFFFFFF on failure
bool setAttributes(const QString& path, uint32_t attributes, Error* err = nullptr);
// Changes only the entry the caller looked at (checked: FindData::id): a
// file put in its place since, even a hard link, is not changed (Changed).
bool setAttributes(const QString& path, uint32_t attributes, const EntryId& checked, Error* err = nullptr);
// The change that the user asks for: as above, then read back from the
// drive (the mode from the entry, the flags from its extended attribute,
// never the in-process table). What the drive did not keep (a mode that
// stays, flags on a drive without extended attributes) fails the change
// (Io, EOPNOTSUPP), and the entry is left as it was as far as the drive
// allows.
bool setAttributesKept(const QString& path, uint32_t attributes, const EntryId& checked, Error* err = nullptr);
// Lets everyone run the file (its mode gains the execute bits), as far as
// its drive holds modes: a drive that refuses mode changes (FAT) keeps the
// mode it gives every file, and that is no failure.
bool makeRunnable(const QString& path, Error* err = nullptr);
// Whether two paths name one entry by device and inode: hard links count,
// and so does a link and its own target. False when either cannot be read.
bool isSameFile(const QString& a, const QString& b);
// Whether path is the folder itself or lies anywhere below it, decided on
// device and inode of path's existing ancestors, so that another letter or a
// link onto the same folder cannot hide it. False when folder cannot be read.
bool isSameOrInside(const QString& folder, const QString& path);

// Changes.
bool createFolder(const QString& path, Error* err = nullptr);
// Must be empty. A link to a folder is removed as a link; a drive root is refused.
bool removeFolder(const QString& path, Error* err = nullptr);
// A link is removed, never its target. As on Windows, a read-only file is
// refused (AccessDenied): callers clear the attribute first.
bool deleteFile(const QString& path, Error* err = nullptr);
// Rename or move without replacing; fails with CrossDrive when the letters
// differ, Exists when the target is taken (also for a rename onto itself),
// BadPath for a folder moved into itself. Across file systems under one
// letter a file (or link) is copied, checked and its source deleted; a
// folder fails with Io and sysErrno EXDEV, for the caller to copy the tree.
bool moveEntry(const QString& from, const QString& to, Error* err = nullptr);
// moveEntry without the copy: a rename within one file system only. Across
// file systems a file fails as a folder does (Io, sysErrno EXDEV), so that
// nothing is ever copied in its place.
bool renameEntry(const QString& from, const QString& to, Error* err = nullptr);
// The rename that a move between two drives tries first: renameEntry's
// rules and failures whatever the letters, so that two drives whose folders
// lie on one file system move as one drive does. Across file systems it
// fails (Io, sysErrno EXDEV) and nothing is copied: the caller copies.
bool renameAcrossDrives(const QString& from, const QString& to, Error* err = nullptr);

// What a move checks before it deletes its source: the file it copied is
// still the one there, as the copy read it. Device and inode tell the file;
// size and modification time (in nanoseconds: any write moves it) tell that
// its data was not changed since. Not the change time: another hard link of
// the file made or removed moves that, and changes nothing of the file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Copy one file (a link copies as a link). Refuses a source that is the
// target before touching anything. Writes to a temporary name in the target
// folder (or an unnamed file) and puts it under the final name only once
// complete, so no partial file ever stands there. A source that is not as
// it was when opened (FileIdentity) once its data is written fails the copy
// (Changed). progress is called after every chunk (8 MiB, less on slow
// disks so that calls come about every 250 ms) with the bytes done;
// returning false cancels (Cancelled). Mode, last-write time and the stored
// attributes go with the copy; a mode the target's drive cannot hold is
// dropped. As on Windows, a read-only target is not replaced (AccessDenied)
// and a folder cannot be copied.
//
// The target is replaced only when the caller agreed to replace it, and
// then only the file it agreed to: what the caller saw is checked against
// what stands there when the copy starts and again when it is committed.
// - Without replaceAgreed, an entry at the target, there from the start or
//   put there by another program meanwhile, fails the copy with Exists and
//   stays as it is (the commit never replaces).
// - With it, the file standing at the target must still be agreed (its
//   identity); it is taken away under a private name, checked, the copy
//   committed without replace, and only then removed. Another file there
//   fails the copy with TargetChanged and stays; a target gone meanwhile is
//   no failure.
struct CopyOptions {
    bool replaceAgreed = false;
    // The file the caller agreed to replace, as it was then; unknown when it
    // could not be read, and then whatever stands is taken as that file.
    std::optional<FileIdentity> agreed;
    std::function<bool(int64_t done, int64_t total)> progress;
    // Receives the source as the copy read it (from the open source when the
    // copy starts; a link's own), for the move's checks afterwards.
    FileIdentity* copied = nullptr;
    // Receives the copy as it stands under its final name.
    FileIdentity* placed = nullptr;
};
bool copyFile(const QString& from, const QString& to, const CopyOptions& options, Error* err = nullptr);

// The entry as it is now (its own, a link's not followed); nullopt when it
// cannot be read.
std::optional<FileIdentity> fileIdentity(const QString& path, Error* err = nullptr);
// Deletes the source of a move: only when it is still the file the copy
// read (FsError::Changed otherwise, and it stays). It is taken away under a
// private name in its folder first and checked there, so a file that
// another program puts under its name meanwhile is never the one removed.
// What stays goes back under its name, never over another file: when one
// stands there, it stays under the private name, and err->path names it.
// Its attributes are not touched first, so a read-only source goes too and
// a changed one keeps them. A link is removed, never its target.
bool deleteCopiedSource(const QString& path, const FileIdentity& copied, Error* err = nullptr);
// The other name a source kept by deleteCopiedSource stays under, else empty.
inline QString keptUnder(const Error& err, const QString& source)
{
    return err && !err.path.isEmpty() && err.path != source ? err.path : QString();
}

// Disk space in 64 bits (statvfs).
struct DiskSpace {
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    uint32_t clusterBytes = 0;  // sectors per cluster times bytes per sector
};
std::optional<DiskSpace> diskSpace(QChar driveLetter, Error* err = nullptr);

// Raw file access for the support library and the data files.
class File {
public:
    enum Mode { Read, CreateReplace, CreateNew, ReadWrite, ReadNoLink };
    File() = default;
    ~File();
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Read: existing file. CreateReplace: created or truncated. CreateNew:
    // fails with Exists when taken. ReadWrite: existing file, or created.
    // ReadNoLink: as Read, but a link at the name is refused (AccessDenied),
    // never followed.
    // Only regular files open: folders, FIFOs and devices are refused
    // without blocking.
    static File open(const QString& path, Mode mode, Error* err = nullptr);
    static File openNative(const std::string& nativePath, Mode mode, Error* err = nullptr);
    bool isOpen() const { return fd_.isOpen(); }
    int fd() const { return fd_.fd(); }

    int64_t read(void* buf, int64_t n);         // bytes read, -1 on error; loops over short reads
    int64_t write(const void* buf, int64_t n);  // bytes written, -1 on error
    int64_t pread(void* buf, int64_t n, int64_t offset);
    bool seek(int64_t offset);
    int64_t size() const;  // -1 on error
    // The open file as it is now (FileIdentity); nullopt when it cannot be read.
    std::optional<FileIdentity> identity() const;
    bool close();  // false when the final flush/close failed
    // Why the last read, write, pread, seek or close failed.
    const Error& lastError() const { return error_; }

private:
    friend class StagedFile;
    File(OwnedFd fd, QString path) : fd_(std::move(fd)), path_(std::move(path)) {}
    static File openResolved(const std::string& native, const QString& path, Mode mode, Error* err);
    OwnedFd fd_;
    QString path_;  // what faults are matched against
    Error error_;
    bool failed(FsError code, int sysErrno);
};

// A whole file written in the folder of its final name and put there by
// commit(): a failure or a stop leaves whatever stood under the final name
// as it was, and a link at that name is replaced, never written through.
// The file has no name until commit() where the file system allows
// (O_TMPFILE), so a killed writer leaves nothing; elsewhere it is a
// temporary name. Writes are checked by the fault injector against the
// final name. Dropped (the temporary removed) unless committed.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&&) noexcept;
    StagedFile& operator=(StagedFile&&) noexcept;

    // CallerChecked: the caller has already asked the fault injector
    // (OpenWrite) and looked at what stands under the final name.
    enum Checks { CheckHere, CallerChecked };
    static StagedFile create(const QString& finalPath, Error* err = nullptr, Checks checks = CheckHere);
    bool isOpen() const { return file_.isOpen(); }
    File& file() { return file_; }
    const QString& finalPath() const { return path_; }

    // Removes the file now under the final name for the room it takes,
    // only when its size, the bytes staged so far and the drive's free space
    // together hold wholeBytes (the whole file to be written): a file lost
    // for a file that fails anyway would be lost for nothing. Otherwise
    // NoSpace, and it stays. A link, or a file with other hard links, frees
    // no room and always stays.
    bool removeFinalForRoom(int64_t wholeBytes, Error* err = nullptr);
    // The free bytes of the drive that holds the staged file (64 bits);
    // nullopt when they cannot be read.
    std::optional<uint64_t> freeBytes() const;
    // Flushes the data to the disk (durable), closes and renames into
    // place; without replace an existing entry is refused (Exists), and the
    // staged file is kept for another commit (to another name, or replacing).
    bool commit(bool replace, bool durable = true, Error* err = nullptr);
    // Another final name in the same folder, for the next commit.
    bool retarget(const QString& finalPath, Error* err = nullptr);
    void discard();

private:
    friend bool detail::writeNativeAtomically(const std::string&, const QString&, const std::string&, bool, int,
                                              Error*);
    // tag: the kind of temporary name (see detail::temporarySibling).
    static StagedFile createNative(std::string native, const QString& path, const char* tag, Error* err);
    File file_;
    std::string native_;
    std::string temporary_;  // the temporary name this run made, if any
    QString path_;
    const char* tag_ = "part";
    // Flushed and closed under its temporary name, not yet in place. An open
    // file without a temporary name is unnamed (O_TMPFILE).
    bool sealed() const { return !file_.isOpen() && !temporary_.empty(); }
};

// Write a whole file atomically: temporary name beside it, then rename.
bool writeFileAtomically(const QString& path, const std::string& bytes, Error* err = nullptr);
std::optional<std::string> readWholeFile(const QString& path, Error* err = nullptr);
// A new file at a Linux path outside the drives (the desktop's own folders:
// shortcuts): written beside it under a temporary name and put into place
// only where nothing stands (Exists otherwise), so an entry already there is
// never replaced or written through. mode: the new file's permission bits.
bool createFileNative(const std::string& nativePath, const std::string& bytes, int mode, Error* err = nullptr);

// Windows wildcard match of one name (letters without case, "*.*" matches
// all); see WildcardPattern for the rules.
bool wildcardMatch(const QString& pattern, const QString& name);

// The 8.3 form of a path (GetShortPathName): the path itself when it
// exists; nullopt (NotFound) when it does not.
std::optional<QString> shortPathName(const QString& path, Error* err = nullptr);

}  // namespace core

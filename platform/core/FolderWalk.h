#pragma once
// The one walk of a folder tree, for everything that copies, moves,
// deletes, backs up or empties one: it never passes through a link.
//
// A walk lists a folder and every folder below it, breadth-first, and comes
// back to each folder later, with window events running in between. A
// folder looked up again by its path could be a link by then, and the walk
// would work in whatever the link points at. So each folder of a walk is
// opened in its already open parent without following a link (openat with
// O_NOFOLLOW | O_DIRECTORY), and what is done to its entries is done in it
// (fstatat, unlinkat, openat), as rm -r does. A folder that has turned into
// a link (or a file) is no folder of the tree any more: it is one entry of
// its parent, removed or copied as a link.
//
// Paths stay program paths, spelt as the caller gave the top: the callers,
// the fault injector and the messages speak them. Names a program path
// cannot hold are never listed, so never touched.
//
// The trash folder is such an open folder too: every rename into it goes
// relative to it, so a link that takes its name after the check is never
// gone through.
#include "FileService.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {

// Which mount a folder is on: its device and, where the system tells it,
// the mount's id (another mount of one device differs only there).
struct MountId {
    uint64_t device = 0, mount = 0;
    bool operator==(const MountId&) const = default;
};

// An open folder.
class Folder : public std::enable_shared_from_this<Folder> {
public:
    // Opens the folder at a program path. Its last name is not followed (a
    // link there is no folder) unless followLast is set; a drive root is its
    // drive's folder whatever backs it. Consults the fault injector (OpenFolder).
    static std::shared_ptr<const Folder> open(const QString& path, bool followLast, Error* err = nullptr);
    // As open (the last name not followed), for a folder whose entries are
    // only reached by name: looked at, renamed in and within, opened or
    // removed, never listed. Its handle (O_PATH) needs no permission on the
    // folder itself, so one that may be written but not listed opens too;
    // list() fails on it. Its path is normalized ("c:\a\." is "C:\a"),
    // as the renames name both their ends; a failure names the path as given.
    static std::shared_ptr<const Folder> openForRenames(const QString& path, Error* err = nullptr);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int fd() const { return fd_.fd(); }
    // "C:\a\b"; a drive root "C:".
    const QString& path() const { return path_; }
    // The Linux path it was reached by, for calls that have no *at form
    // where /proc is missing.
    const std::string& native() const { return native_; }
    // The folder it was opened in (null when opened by its path) and its name there.
    const std::shared_ptr<const Folder>& parent() const { return parent_; }
    const std::string& name() const { return name_; }
    QString pathOf(const std::string& entryName) const;

    // A sub-folder, not followed: a link or a file under the name is no
    // folder (isNotAFolder). Consults the fault injector (OpenFolder).
    std::shared_ptr<const Folder> openSub(const std::string& entryName, Error* err = nullptr) const;
    // The sub-folder, made first when the name is free (*made tells).
    std::shared_ptr<const Folder> makeSub(const std::string& entryName, bool* made = nullptr,
                                          Error* err = nullptr) const;
    // Every entry, as listFolder(path + "\*.*") lists them; *passedOver
    // receives how many names it holds that a program path cannot hold,
    // *specials how many FIFOs, sockets and devices it holds (not listed).
    std::vector<FindData> list(unsigned fields, Error* err = nullptr, size_t* passedOver = nullptr,
                               size_t* specials = nullptr) const;
    // Removes a file or link of this folder for good, read-only or not (what
    // a link points at is never touched): one unlinkat, as rm does. A folder
    // fails (AccessDenied, EISDIR). Consults the fault injector (DeleteFile).
    bool removeFile(const std::string& entryName, Error* err = nullptr) const;

    // The three calls below name entries by program names: "", ".", "..",
    // and one holding "\", "/" or a control character are none (BadPath).

    // Whether the folder is a mount point: on another mount than the folder
    // holding it (the folder it was opened in, else its "..", which leads
    // out of a mount to the folder it is mounted on), another file system
    // or another mount of the same one, as a bind mount is. A folder whose
    // mount cannot be looked at counts as one.
    bool isMountPoint() const;

    // Whether an entry of that name lies directly inside (a link as itself).
    // Consults the fault injector (Stat).
    bool holds(const QString& name) const;
    // Moves the entry at from (a program path) in under name: renameEntry's
    // rules and failures, never replacing, with the target reached through
    // this folder's handle.
    bool renameIn(const QString& from, const QString& name, Error* err = nullptr) const;
    // Renames an entry inside to another name inside, never replacing.
    // Consults the fault injector (Move, on both names).
    bool renameWithin(const QString& name, const QString& newName, Error* err = nullptr) const;

private:
    Folder(OwnedFd fd, QString path, std::string native, std::shared_ptr<const Folder> parent, std::string name);
    // Opens the folder at path (the fault injector and failures name it)
    // with flags, held under shown.
    static std::shared_ptr<const Folder> openWhole(const QString& path, const QString& shown, bool followLast,
                                                   int flags, Error* err);
    // The Linux name of an entry directly inside, from its program name;
    // false (BadPath) for a name that is none.
    bool nativeName(const QString& name, std::string& out, Error* err) const;
    OwnedFd fd_;
    QString path_;
    std::string native_;
    std::shared_ptr<const Folder> parent_;
    std::string name_;
};

// Whether a failure says that an entry is no folder (a link, or a file).
bool isNotAFolder(const Error& err);
// Whether a failure says that a folder is a mount point, one that a walk
// does not go below (FolderWalk::stopAtMountPoints).
bool isMountPoint(const Error& err);
// The failure that says so, for a folder found to be one.
Error mountPointError(const QString& path);

// What an engine's step for one file works on: an entry of an open folder
// (never looked up by its folder's path again), or a whole program path.
struct EntryAt {
    EntryAt() = default;
    EntryAt(const QString& wholePath) : path(wholePath) {}
    EntryAt(std::shared_ptr<const Folder> in, std::string entryName)
        : folder(std::move(in)), name(std::move(entryName)), path(folder->pathOf(name))
    {}
    std::shared_ptr<const Folder> folder;  // null: path is looked up whole
    std::string name;
    QString path;
};

// The file service's calls on such an entry (see FileService.h).
std::optional<FindData> fileInfo(const EntryAt& entry, Error* err = nullptr);
uint32_t getAttributes(const EntryAt& entry, Error* err = nullptr);
bool setAttributes(const EntryAt& entry, uint32_t attributes, Error* err = nullptr);
bool setAttributes(const EntryAt& entry, uint32_t attributes, const EntryId& checked, Error* err = nullptr);
bool deleteFile(const EntryAt& entry, Error* err = nullptr);
bool removeFolder(const EntryAt& entry, Error* err = nullptr);
bool copyFile(const EntryAt& from, const EntryAt& to, const CopyOptions& options, Error* err = nullptr);
std::optional<FileIdentity> fileIdentity(const EntryAt& entry, Error* err = nullptr);
bool deleteCopiedSource(const EntryAt& entry, const FileIdentity& copied, Error* err = nullptr);

class FolderWalk {
public:
    // A walk's top is a folder the user chose: a link there is its own
    // entry, not walked (TopNotFollowed), unless the walk writes into the
    // place the user dropped on, which may be shown through a link (TopFollowed).
    enum TopLink { TopNotFollowed, TopFollowed };
    explicit FolderWalk(const QString& top, TopLink topLink = TopNotFollowed);
    // The top is the entry topName of an open folder (an entry of a trash folder).
    FolderWalk(std::shared_ptr<const Folder> within, const std::string& topName);

    const QString& top() const { return top_; }

    // From here on the walk never goes below a mount point: a folder of the
    // tree (the top too) on another file system than the folder holding it,
    // another device or another mount of the same one, as a bind mount is.
    // Opening it, or anything below it, fails with isMountPoint and its
    // path in err->path; a listing lists no sub-folder of it. The walks that
    // delete do so: the user deletes a tree, not the disks and shares that
    // are mounted inside it.
    void stopAtMountPoints() { stopAtMounts_ = true; }

    // Called for every folder found, before it is added, with the folder in
    // whose listing it was found (the progress window names it and lets
    // events run).
    using FolderFound = std::function<void(const QString& scannedFolder)>;
    // Lists the top and every folder below it, breadth-first, into full
    // (program paths) and rel (topName, then the names below it joined by
    // "\"): the top, its sub-folders in name order, then the sub-folders of
    // the first of them, and so on. A top that is missing, not ready or a
    // link lists alone; a folder that cannot be read lists no sub-folders.
    // Returns the count (>= 1); full and rel hold exactly that many.
    int list(const QString& topName, QStringList& full, QStringList& rel, const FolderFound& found = {});

    // Opens a folder of the tree (the top, or a path below it): the top is
    // opened once for the walk, every folder below it name by name in its
    // open parent, anew at each call, never through a link. On failure
    // err->path is the path of the name that is missing or no folder
    // (isNotAFolder): the folder itself, or a parent that has changed since.
    std::shared_ptr<const Folder> open(const QString& folderPath, Error* err = nullptr);
    // As open, making the last folder when its name is free (the parents
    // must be there).
    std::shared_ptr<const Folder> make(const QString& folderPath, bool* made = nullptr, Error* err = nullptr);
    // A path of the tree as an entry of its open parent; the top's parent
    // is looked up by its path (it is not part of the walk).
    std::optional<EntryAt> entryOf(const QString& path, Error* err = nullptr);

private:
    std::shared_ptr<const Folder> openTop(Error* err);
    // The names from the top down to path; nullopt when path is not in the tree.
    std::optional<std::vector<std::string>> namesBelowTop(const QString& path) const;
    std::shared_ptr<const Folder> reach(const QString& folderPath, bool makeLast, bool* made, Error* err);
    // Whether the walk may go below the open top: stopAtMountPoints is
    // off, or the top is on the mount of the folder holding it (err set
    // when not). The top's mount, into topMount_.
    bool mayGoBelowTop(Error* err);

    QString top_;
    TopLink topLink_ = TopNotFollowed;
    std::shared_ptr<const Folder> within_;
    std::string topName_;
    // The top, opened once for the whole walk.
    std::shared_ptr<const Folder> topFolder_;
    bool stopAtMounts_ = false;
    // Looked at once for the walk: the top's mount, and whether it is a
    // mount point itself.
    std::optional<MountId> topMount_;
    bool topIsMountPoint_ = false;
};

}  // namespace core

/*
 * Opens folders as descriptors and reaches what lies below them one name at a time, so that a link
 * standing where a sub-folder is expected is refused rather than followed. A Folder keeps its
 * descriptor together with its program path, its native path and, when it was opened from another
 * Folder, a shared hold on that parent. The calls on an EntryAt first turn the entry into a Place,
 * relative to its open folder or through the drive map, and then hand it to the matching call on a
 * Place. FolderWalk caches its top folder, goes down from it again for each request and can refuse
 * to cross onto another mount.
 */
#include "FolderWalk.h"

#include "AttributeStore.h"
#include "FileServiceDetail.h"
#include "ProgramPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace core {

using namespace detail;

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Enough to reach the entries by name: no permission on the folder is needed.
constexpr int HandleFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Whether an open call gave a handle; its failure (errno) into *err: a
// link (ELOOP under O_NOFOLLOW) or a file (ENOTDIR) where a folder was is
// no folder.
bool opened(const OwnedFd& fd, const QString& path, Error* err)
{
    if (!fd.isOpen()) {
        // Taken first, because later calls may overwrite errno.
        const int e = errno;
        // Both cases are reported as BadPath with ENOTDIR, the one pair that isNotAFolder
        // recognises.
        if (e == ELOOP || e == ENOTDIR)
            return fail(err, FsError::BadPath, path, ENOTDIR);
        return failErrno(err, path, e);
    }
    if (err)
        *err = Error{};
    return true;
}

// A drive root normalizes to the letter and the colon alone, hence the size of 2.
bool isDriveRootPath(const QString& path)
{
    const auto n = normalizePath(path);
    return n && n->size() == 2;
}

// Only the native root "/" already ends in a slash: "/" and "a" give "/a", while "/x" and "a" give
// "/x/a".
std::string nativeBelow(const std::string& folder, const std::string& name)
{
    return folder + (folder.size() > 1 ? "/" : "") + name;
}

// The mount of an entry of an open folder, "" for the folder itself.
std::optional<MountId> mountOf(int dirfd, const char* name)
{
    struct statx sx;
    // An empty name needs AT_EMPTY_PATH to mean the descriptor itself. Neither a link nor an
    // automount point is followed, so the answer is about the entry as it stands.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(dirfd, name, flags, STATX_MNT_ID, &sx) != 0)
        return std::nullopt;
    // A kernel that does not report the mount id leaves its bit out of stx_mask; the id is then 0
    // and only the device number tells mounts apart.
    return MountId{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_mask & STATX_MNT_ID ? sx.stx_mnt_id : 0};
}

// Where an entry named by a whole program path is: resolved through the drive map.
bool placeOfEntry(const EntryAt& entry, Place& at, Error* err)
{
    // An entry of an open folder is addressed by descriptor and name, so that the drive map is not
    // consulted again and a renamed parent does not matter.
    if (entry.folder) {
        at = placeIn(entry.folder->fd(), entry.folder->native(), entry.name);
        return true;
    }
    std::string native;
    if (!resolve(entry.path, native, err))
        return false;
    at = placeOf(native);
    return true;
}

}  // namespace

// ---- Folder ----

Folder::Folder(OwnedFd fd, QString path, std::string native, std::shared_ptr<const Folder> parent, std::string name)
    : fd_(std::move(fd)),
      path_(std::move(path)),
      native_(std::move(native)),
      parent_(std::move(parent)),
      name_(std::move(name))
{}

Folder::~Folder() = default;

std::shared_ptr<const Folder> Folder::openWhole(const QString& path, const QString& shown, bool followLast, int flags,
                                                Error* err)
{
    std::string native;
    if (!resolve(path, native, err) || !passFault(FsOp::OpenFolder, path, err))
        return nullptr;
    // A drive root may itself be a link to where the drive is, so it is followed whatever the
    // caller asked.
    const bool follow = followLast || isDriveRootPath(path);
    // O_NOFOLLOW concerns the last part of the path only; links in the parts before it are still
    // followed here, unlike in a descent by openSub.
    OwnedFd fd(::open(native.c_str(), flags | (follow ? 0 : O_NOFOLLOW)));
    if (!opened(fd, path, err))
        return nullptr;
    return std::shared_ptr<const Folder>(
        new Folder(std::move(fd), shown, std::move(native), nullptr, fileNameOf(shown).toStdString()));
}

std::shared_ptr<const Folder> Folder::open(const QString& path, bool followLast, Error* err)
{
    const QString shown = withoutTrailingBackslash(path);
    return openWhole(shown, shown, followLast, FolderFlags, err);
}

// The O_PATH handle serves as a base for calls on entries by name; it cannot be used to read the
// folder's names. A link as the last part is refused unless the path is a drive root.
std::shared_ptr<const Folder> Folder::openForRenames(const QString& path, Error* err)
{
    const auto normal = normalizePath(path);
    return openWhole(path, normal ? *normal : path, false, HandleFlags, err);
}

QString Folder::pathOf(const std::string& entryName) const { return path_ + u'\\' + QString::fromStdString(entryName); }

// Takes one entry name, not a path. The new Folder holds this one through shared_from_this, so
// this object must be owned by a shared_ptr, and the whole chain of parents stays open as long as
// the deepest folder is in use.
std::shared_ptr<const Folder> Folder::openSub(const std::string& entryName, Error* err) const
{
    const QString path = pathOf(entryName);
    if (!passFault(FsOp::OpenFolder, path, err))
        return nullptr;
    OwnedFd sub(::openat(fd(), entryName.c_str(), FolderFlags | O_NOFOLLOW));
    if (!opened(sub, path, err))
        return nullptr;
    return std::shared_ptr<const Folder>(
        new Folder(std::move(sub), path, nativeBelow(native_, entryName), shared_from_this(), entryName));
}

// Opens the sub-folder if it is there and creates it otherwise; *made tells the two apart.
std::shared_ptr<const Folder> Folder::makeSub(const std::string& entryName, bool* made, Error* err) const
{
    if (made)
        *made = false;
    Error openErr;
    if (auto there = openSub(entryName, &openErr)) {
        if (err)
            *err = Error{};
        return there;
    }
    // Only a plain "no such entry" leads to creating. A link, a file or a refused permission is
    // returned as the error of the first open.
    if (openErr.code != FsError::NotFound || openErr.sysErrno != ENOENT) {
        if (err)
            *err = openErr;
        return nullptr;
    }
    if (!createFolderAt(placeIn(fd(), native_, entryName), pathOf(entryName), err))
        return nullptr;
    // Set before the folder is opened again: if that open fails, the caller gets null with *made
    // true and knows that a new folder was left behind.
    if (made)
        *made = true;
    return openSub(entryName, err);
}

// Reads everything on the calling thread, since rest(1) starts no helpers. When the enumeration
// cannot be opened, the list is empty and both counts are 0.
std::vector<FindData> Folder::list(unsigned fields, Error* err, size_t* passedOver, size_t* specials) const
{
    auto e = FindEnumeration::open(*this, fields, err);
    if (passedOver)
        *passedOver = e ? e->namesPassedOver() : 0;
    if (specials)
        *specials = e ? e->specialsPassedOver() : 0;
    return e ? e->rest(1) : std::vector<FindData>{};
}

bool Folder::removeFile(const std::string& entryName, Error* err) const
{
    // The path is made only when something asks for it: emptying a large
    // trash is mostly this call.
    if (faults().armed() && !passFault(FsOp::DeleteFile, pathOf(entryName), err))
        return false;
    AttributeStore& store = AttributeStore::instance();
    // The status read is needed only to find the entry's stored rows, so a store without rows
    // saves one call per file. lst stays unset in that case and is read only behind this flag.
    const bool forget = store.holdsRows();
    struct stat lst;
    // Must come before the unlink, after which the name no longer leads to the inode.
    if (forget && ::fstatat(fd(), entryName.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
        return failErrno(err, pathOf(entryName), errno);
    if (::unlinkat(fd(), entryName.c_str(), 0) != 0)
        return failErrno(err, pathOf(entryName), errno);
    // st_nlink was read before the unlink: 1 means that the last name is now gone, while with 2
    // another hard link still uses the same inode and its rows must stay.
    if (forget && (S_ISLNK(lst.st_mode) || lst.st_nlink <= 1))
        store.forget(lst);
    if (err)
        *err = Error{};
    return true;
}

// Compares the folder's mount with that of the folder holding it: the parent it was opened from,
// or ".." when there is none. A mount that cannot be read counts as a mount point, so that doubt
// stops the caller.
bool Folder::isMountPoint() const
{
    const auto mount = mountOf(fd(), "");
    const auto holder = parent_ ? mountOf(parent_->fd(), "") : mountOf(fd(), "..");
    return !mount || !holder || *mount != *holder;
}

bool Folder::nativeName(const QString& name, std::string& out, Error* err) const
{
    if (!isAcceptableName(name))
        return fail(err, FsError::BadPath, joinPath(path_, name));
    // The one conversion to bytes: through the path of the entry.
    const auto native = toNative(joinPath(path_, name));
    if (!native)
        return fail(err, FsError::BadPath, joinPath(path_, name));
    // Keeps what follows the last slash: a native path "/x/b.txt" gives "b.txt".
    out = native->substr(native->rfind('/') + 1);
    return true;
}

// A link counts as an entry even when it dangles. Every failure reads as false, also an
// unacceptable name or an injected fault, so false does not prove that the name is free.
bool Folder::holds(const QString& name) const
{
    std::string entry;
    struct stat st;
    return passFault(FsOp::Stat, joinPath(path_, name), nullptr) && nativeName(name, entry, nullptr)
           && ::fstatat(fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::renameIn(const QString& from, const QString& name, Error* err) const
{
    const QString to = joinPath(path_, name);
    std::string entry, source, target;
    struct stat lst;
    if (!nativeName(name, entry, err) || !checkRename(from, to, source, target, lst, err))
        return false;
    // The source is found by its whole path, but the target is this folder's descriptor and the
    // new name, so the entry lands in the folder that was opened even if its path now leads
    // elsewhere.
    if (const int e = renameNoReplace(placeOf(source), placeIn(fd(), native_, entry), S_ISDIR(lst.st_mode)))
        return failRename(from, to, e, err);
    if (err)
        *err = Error{};
    return true;
}

bool Folder::renameWithin(const QString& name, const QString& newName, Error* err) const
{
    const QString from = joinPath(path_, name), to = joinPath(path_, newName);
    std::string oldEntry, newEntry;
    if (!nativeName(name, oldEntry, err) || !nativeName(newName, newEntry, err))
        return false;
    if (!passFault(FsOp::Move, from, err) || !passFault(FsOp::Move, to, err))
        return false;
    struct stat lst;
    // The link itself is looked at, so that a link to a folder is not renamed as a folder.
    if (::fstatat(fd(), oldEntry.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
        return failErrno(err, from, errno);
    if (const int e =
            renameNoReplace(placeIn(fd(), native_, oldEntry), placeIn(fd(), native_, newEntry), S_ISDIR(lst.st_mode)))
        return failRename(from, to, e, err);
    if (err)
        *err = Error{};
    return true;
}

bool isNotAFolder(const Error& err) { return err.code == FsError::BadPath && err.sysErrno == ENOTDIR; }

// InUse alone is not enough, as it can have other causes; EXDEV marks the mount case.
// mountPointError and FolderWalk set the same pair, which must stay in step with this test.
bool isMountPoint(const Error& err) { return err.code == FsError::InUse && err.sysErrno == EXDEV; }

Error mountPointError(const QString& path) { return Error{FsError::InUse, path, EXDEV}; }

// ---- calls on an entry ----

std::optional<FindData> fileInfo(const EntryAt& entry, Error* err)
{
    Place at;
    if (!placeOfEntry(entry, at, err))
        return std::nullopt;
    return fileInfoAt(at, entry.path, err);
}

// 0xFFFFFFFF is the failure value, also when the entry cannot even be placed.
uint32_t getAttributes(const EntryAt& entry, Error* err)
{
    Place at;
    if (!placeOfEntry(entry, at, err))
        return 0xFFFFFFFF;
    return getAttributesAt(at, entry.path, err);
}

bool setAttributes(const EntryAt& entry, uint32_t attributes, Error* err)
{
    Place at;
    return placeOfEntry(entry, at, err) && setAttributesAt(at, entry.path, attributes, std::nullopt, err);
}

bool setAttributes(const EntryAt& entry, uint32_t attributes, const EntryId& checked, Error* err)
{
    Place at;
    return placeOfEntry(entry, at, err) && setAttributesAt(at, entry.path, attributes, checked, err);
}

bool deleteFile(const EntryAt& entry, Error* err)
{
    Place at;
    return placeOfEntry(entry, at, err) && deleteFileAt(at, entry.path, err);
}

bool removeFolder(const EntryAt& entry, Error* err)
{
    if (!entry.folder)
        return removeFolder(entry.path, err);
    Place at;
    return placeOfEntry(entry, at, err) && removeFolderAt(at, entry.path, err);
}

bool copyFile(const EntryAt& from, const EntryAt& to, const CopyOptions& options, Error* err)
{
    Place source, target;
    // Both ends are placed before copying starts, so a target path that cannot be resolved fails
    // with nothing copied.
    return placeOfEntry(from, source, err) && placeOfEntry(to, target, err)
           && copyFileAt(source, from.path, target, to.path, options, err);
}

std::optional<FileIdentity> fileIdentity(const EntryAt& entry, Error* err)
{
    Place at;
    if (!placeOfEntry(entry, at, err))
        return std::nullopt;
    return fileIdentityAt(at, entry.path, err);
}

bool deleteCopiedSource(const EntryAt& entry, const FileIdentity& copied, Error* err)
{
    Place at;
    return placeOfEntry(entry, at, err) && deleteCopiedSourceAt(at, entry.path, copied, err);
}

// ---- FolderWalk ----

FolderWalk::FolderWalk(const QString& top, TopLink topLink) : top_(withoutTrailingBackslash(top)), topLink_(topLink) {}

// The top is later opened with openSub and so is not followed if it is a link. top_ reads the
// parameter that within_ moves from, so top_ has to be declared before within_: members are
// initialised in the order of declaration.
FolderWalk::FolderWalk(std::shared_ptr<const Folder> within, const std::string& topName)
    : top_(within->pathOf(topName)), within_(std::move(within)), topName_(topName)
{}

std::shared_ptr<const Folder> FolderWalk::openTop(Error* err)
{
    if (topFolder_) {
        if (err)
            *err = Error{};
        return topFolder_;
    }
    // A failed open leaves topFolder_ null, so the next call tries again; after a success the same
    // descriptor serves for the rest of the walk.
    topFolder_ = within_ ? within_->openSub(topName_, err) : Folder::open(top_, topLink_ == TopFollowed, err);
    return topFolder_;
}

// The names leading from the top to path: with the top "C:\Data", "c:\Data\a\b" gives "a" and "b",
// and the top itself gives an empty list. No value means that the path is not below the top.
std::optional<std::vector<std::string>> FolderWalk::namesBelowTop(const QString& path) const
{
    const QString shown = withoutTrailingBackslash(path);
    // The drive letter in any case, the names exactly.
    const bool sameStart = shown.size() >= top_.size() && !top_.isEmpty()
                           && QStringView(shown).left(1).compare(QStringView(top_).left(1), Qt::CaseInsensitive) == 0
                           && QStringView(shown).mid(1, top_.size() - 1) == QStringView(top_).mid(1);
    if (!sameStart)
        return std::nullopt;
    std::vector<std::string> names;
    if (shown.size() == top_.size())
        return names;
    // A common start is not enough: "C:\Database" begins with "C:\Data" but has "b" where the
    // backslash must be.
    if (shown[top_.size()] != u'\\')
        return std::nullopt;
    for (const QString& name : shown.mid(top_.size() + 1).split(u'\\')) {
        // A ".." would lead back up out of the top, and the names go to openat as they are.
        if (name.isEmpty() || name == u"." || name == u"..")
            return std::nullopt;
        names.push_back(name.toStdString());
    }
    return names;
}

// Needs topFolder_ to be open. It is asked even when the top itself is wanted, so a top that is a
// mount point is refused as a whole.
bool FolderWalk::mayGoBelowTop(Error* err)
{
    if (!stopAtMounts_)
        return true;
    if (!topMount_) {
        topMount_ = mountOf(topFolder_->fd(), "");
        topIsMountPoint_ = topFolder_->isMountPoint();  // also when its mount cannot be read
    }
    return !topIsMountPoint_ || fail(err, FsError::InUse, top_, EXDEV);
}

// Only the last name may be created, and only with makeLast; a missing folder in between is an
// error. For the top itself the loop does not run and nothing is made.
std::shared_ptr<const Folder> FolderWalk::reach(const QString& folderPath, bool makeLast, bool* made, Error* err)
{
    if (made)
        *made = false;
    const auto names = namesBelowTop(folderPath);
    if (!names) {
        fail(err, FsError::BadPath, folderPath);
        return nullptr;
    }
    // Name by name from the top each time, so that a parent that has
    // changed since is seen too.
    auto here = openTop(err);
    if (here && !mayGoBelowTop(err))
        return nullptr;
    for (size_t i = 0; here && i < names->size(); ++i) {
        const bool lastName = i + 1 == names->size();
        here = lastName && makeLast ? here->makeSub((*names)[i], made, err) : here->openSub((*names)[i], err);
        // Each folder on the top's mount, or the walk goes no further.
        if (here && stopAtMounts_ && mountOf(here->fd(), "") != topMount_) {
            // A mount that could not be read also differs from the top's known one and ends here.
            fail(err, FsError::InUse, here->path(), EXDEV);
            return nullptr;
        }
    }
    return here;
}

std::shared_ptr<const Folder> FolderWalk::open(const QString& folderPath, Error* err)
{
    return reach(folderPath, false, nullptr, err);
}

std::shared_ptr<const Folder> FolderWalk::make(const QString& folderPath, bool* made, Error* err)
{
    return reach(folderPath, true, made, err);
}

// The entry itself is neither opened nor checked for existence; only the folder holding it is
// reached. For the top that holder is within_, or else the entry is named by its whole path.
std::optional<EntryAt> FolderWalk::entryOf(const QString& path, Error* err)
{
    const auto names = namesBelowTop(path);
    if (!names) {
        fail(err, FsError::BadPath, path);
        return std::nullopt;
    }
    if (names->empty()) {
        if (within_)
            return EntryAt(within_, topName_);
        return EntryAt(top_);
    }
    const QString parent = path.left(path.lastIndexOf(u'\\'));
    auto folder = open(parent, err);
    if (!folder)
        return std::nullopt;
    return EntryAt(std::move(folder), names->back());
}

// Breadth first: full is both the result and the queue, growing while j runs through it, and
// rel[j] is the same folder below topName. With sub-folders "a" and "b", and "x" in "a", the order
// is top, a, b, a\x.
int FolderWalk::list(const QString& topName, QStringList& full, QStringList& rel, const FolderFound& found)
{
    full = QStringList{top_};
    rel = QStringList{topName};
    for (qsizetype j = 0; j < full.size(); ++j) {
        // A copy, not a reference: the appends below can move the list's elements.
        const QString folderPath = full[j];
        const auto folder = open(folderPath);
        // A folder that cannot be opened stays in both lists; just its sub-folders are missing.
        if (!folder)
            continue;
        // Only the sub-folders matter: the files are passed over unsorted.
        auto search = FindEnumeration::open(*folder, FindEnumeration::NameOnly | FindEnumeration::FoldersOnly);
        if (!search)
            continue;
        FindData entry;
        while (search->next(entry)) {
            // FoldersOnly still delivers one file, the first by name, so the attribute has to be
            // tested. Links to folders carry the folder attribute too; leaving them out keeps the
            // walk inside the tree and free of link cycles.
            if (!(entry.attributes & AttrDirectory) || entry.isLink || entry.name == "." || entry.name == "..")
                continue;
            // Called once per sub-folder found, with the path of the folder being read, not that
            // of the sub-folder.
            if (found)
                found(folderPath);
            const QString name = QString::fromStdString(entry.name);
            full.append(folderPath + u'\\' + name);
            rel.append(rel[j] + u'\\' + name);
        }
    }
    return static_cast<int>(full.size());
}

}  // namespace core

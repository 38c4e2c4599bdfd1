#pragma once
// A folder held by a handle of its own, opened without following a link at
// its last name. The names inside it are reached through the handle, so a
// link that takes the folder's name afterwards is never gone through: what
// was checked is what is written to.
#include "FsError.h"

#include <QString>
#include <string>

namespace core {

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Opens the folder at a program path. A missing one fails as the file
    // service reports it; a name held by anything but a real folder fails
    // with Exists, sysErrno ELOOP for a link (to a folder too) and ENOTDIR
    // for the rest. Looked up as FsOp::Stat by the fault injector.
    static HeldFolder open(const QString& path, Error* err = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // Whether an entry of that name lies directly inside (a link as itself).
    bool holds(const QString& name) const;
    // Moves the entry at from (a program path) in under name: renameEntry's
    // rules and failures, with the target reached through the handle.
    bool renameIn(const QString& from, const QString& name, Error* err = nullptr) const;
    // Renames an entry inside to another name inside, never replacing.
    bool renameWithin(const QString& name, const QString& newName, Error* err = nullptr) const;

private:
    HeldFolder(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    // The Linux name of an entry directly inside; false (BadPath) for a
    // name that is none ("", ".", "..", "\", "/", a control character).
    bool nativeName(const QString& name, std::string& out, Error* err) const;
    int fd_ = -1;
    QString path_;
};

}  // namespace core

#pragma once
// The current drive and each drive's current folder (ChDrive, ChDir, CurDir)
// as state of the platform layer. The process never calls chdir: programs
// it starts get their working folder explicitly.
#include "FsError.h"

#include <QChar>
#include <QString>
#include <map>
#include <optional>

namespace core {

class CurrentFolder {
public:
    // The current drive; C: until changed.
    QChar drive() const { return drive_; }
    // ChDrive: the drive must be mapped and ready.
    bool changeDrive(QChar letter, Error* err = nullptr);
    // ChDir: "X:\a\b", "X:rel", "\a" or "rel" (the last two on the current
    // drive), resolved against the drive's current folder, ".." never above
    // the root. The folder must exist. Changes that drive's current folder,
    // not the current drive, as ChDir does.
    bool changeFolder(const QString& path, Error* err = nullptr);
    // CurDir: the current folder of a drive (default: the current drive);
    // "X:" for a root.
    QString folder(QChar letter = QChar()) const;
    // A path as ChDir reads it, made full; nullopt when it is not a path.
    std::optional<QString> absolute(const QString& path) const;
    void reset();

private:
    QChar drive_ = QChar(u'C');
    std::map<char16_t, QString> folders_;
};

CurrentFolder& currentFolder();

}  // namespace core

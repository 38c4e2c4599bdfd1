#pragma once
// A whole file written under a temporary name in its target's folder and
// renamed into place by commit(). Until then an existing file of that name
// is untouched; one left uncommitted (a failed write, a full disk) is
// removed when the object goes. A link standing at the name is replaced by
// the new file, never written through. As on Windows, a read-only file, a
// folder or a special file at the name is refused (AccessDenied).
#include "FileService.h"

#include <string>

namespace core {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(ReplacingFile&&) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Faults are matched against path: OpenWrite here, Write on every write.
    static ReplacingFile create(const QString& path, Error* err = nullptr);
    bool isOpen() const { return file_.isOpen(); }
    // The new file's contents go here.
    File& file() { return file_; }

    // Flushes the data to disk and puts the file under its name.
    bool commit(Error* err = nullptr);
    // Drops the new file; the name keeps what it had.
    void discard();

private:
    File file_;
    QString path_;
    std::string native_;
    std::string temporary_;
    int keptMode_ = -1;   // the replaced file's mode
};

}  // namespace core

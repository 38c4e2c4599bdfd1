#pragma once
// A whole file that replaces the one of its name: a StagedFile (temporary
// name in the target's folder, renamed into place by commit(), removed when
// left uncommitted, a link at the name replaced, never written through)
// that, as on Windows, refuses a read-only file, a folder or a special file
// at the name (AccessDenied) and gives the new file the replaced one's mode.
#include "FileService.h"

#include <string>

namespace core {

class ReplacingFile {
public:
    ReplacingFile() = default;

    // Faults are matched against path: OpenWrite here, Write on every write.
    static ReplacingFile create(const QString& path, Error* err = nullptr);
    bool isOpen() const { return staged_.isOpen(); }
    // The new file's contents go here.
    File& file() { return staged_.file(); }

    // Flushes the data to disk and puts the file under its name.
    bool commit(Error* err = nullptr);
    // Drops the new file; the name keeps what it had.
    void discard() { staged_.discard(); }

private:
    StagedFile staged_;
    std::string native_;
    int keptMode_ = -1;   // the replaced file's mode
};

}  // namespace core

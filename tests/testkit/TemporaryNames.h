#pragma once
// The program's temporary names for tests.
//
// Made predictable for one test, so that a test can put another program's
// file under the name that a copy or a move is about to take, or name the
// one a kept source stays under:
//
//   testkit::FixedTemporaryNames fixed;   // the same random part for every name
//   drives.write(fixed.beside("D:\\dst", "copy"), "someone else's");
//
// Left in a folder as killed runs leave them, for the writers that clear
// the stale ones before they stage their own:
//
//   testkit::PlantedTemporaries planted(drives.native("C:\\out"));
//   ... a writer stages a named temporary in C:\out ...
//   EXPECT_EQ(drives.names("C:\\out"), planted.keptWith({"result.bin"}));
#include "platform/core/FileServiceDetail.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

class FixedTemporaryNames {
public:
    explicit FixedTemporaryNames(uint64_t bits = 0x2a);
    ~FixedTemporaryNames();  // random names again
    FixedTemporaryNames(const FixedTemporaryNames&) = delete;
    FixedTemporaryNames& operator=(const FixedTemporaryNames&) = delete;

    // The program path of the temporary of kind tag ("copy", "move",
    // "part", "save") made beside path.
    QString beside(const QString& path, const char* tag) const;
};

// A process id that no process holds: a child's, once it has ended.
int goneProcessId();
// Who this process is in the temporary names it makes of kind tag.
core::detail::TemporaryOwner ownTemporaryOwner(const char* tag);
// Sets the entry's last-write time (not following a link) that many hours back.
void makeUntouchedFor(const std::string& native, int hours);
// A file under the temporary name of owner in the folder; its name.
std::string plantTemporary(const std::string& folderNative, const core::detail::TemporaryOwner& owner);
// What a writer killed while it staged a file beside besideNative leaves:
// a temporary of kind tag, `bytes` long, that a child process names with
// the program's own naming function and fills, and then ends. Its path.
std::string leftByAKilledWriter(const std::string& besideNative, const char* tag, int64_t bytes);

// Temporary files put into a folder: stale ones that a writer staging a
// named temporary there removes (a part of a process that is gone, a copy
// of another boot of this machine, an older version's save untouched for
// a day), and ones it leaves (a move's of a process that is gone, a part of
// this running process, another machine's fresh copy). Every folder is
// swept again from now on, as in a new run.
class PlantedTemporaries {
public:
    explicit PlantedTemporaries(const std::string& folderNative);

    const std::vector<std::string>& stale() const { return stale_; }
    const std::vector<std::string>& kept() const { return kept_; }
    // The names the folder should hold: the kept ones and others, sorted.
    std::vector<std::string> keptWith(const std::vector<std::string>& others) const;

private:
    std::vector<std::string> stale_;
    std::vector<std::string> kept_;
};

}  // namespace testkit

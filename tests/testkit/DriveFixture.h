#pragma once
// Drive letters over fresh temporary folders, for tests of anything that
// touches files.
//
//   testkit::DriveFixture drives("CD");            // C: and D:, nothing else mapped
//   drives.build({"C:\\docs\\a.txt=hello",        // a file and its content
//                 "C:\\empty\\"});                 // a folder (trailing "\")
//   EXPECT_EQ(drives.read("C:\\docs\\a.txt"), "hello");
//
// Building and reading go straight to the Linux folders, so injected
// faults never get in the way. The constructor replaces the process's
// drive map and clears the faults and the current folder; the destructor
// puts the old map back, clears the faults again and removes the folders.
//
// The constructor also points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a
// fresh home folder of its own (home()), so that nothing a test runs ever
// reaches the real desktop, autostart, applications or recently-used list;
// the destructor puts the old values back.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/DriveMap.h"
#include "tests/testkit/ScopedEnvironment.h"

namespace testkit {

class DriveFixture {
public:
    explicit DriveFixture(const QString& letters = QStringLiteral("C"));
    ~DriveFixture();
    DriveFixture(const DriveFixture&) = delete;
    DriveFixture& operator=(const DriveFixture&) = delete;

    // The Linux folder behind a letter.
    std::string root(QChar letter) const;
    // The Linux path behind a program path (fails the test when unmapped).
    std::string native(const QString& programPath) const;

    // "X:\a\b.txt=content" makes a file (parents too), "X:\a\" a folder.
    void build(const QStringList& lines);
    void write(const QString& programPath, std::string_view bytes);
    // A new file under the name, as editors save: written beside it, then
    // renamed over it (the old file, if any, goes).
    void saveOver(const QString& programPath, std::string_view bytes);
    // The whole file; nullopt when it cannot be read.
    std::optional<std::string> read(const QString& programPath) const;
    bool exists(const QString& programPath) const;  // lstat: links count, dangling too
    // Names in the folder, sorted, without "." and "..".
    std::vector<std::string> names(const QString& folderPath) const;
    // How many of them are the program's temporary files (".tavo-...").
    int temporaries(const QString& folderPath) const;

    // Type and label of a mapped letter.
    void setDrive(QChar letter, int type, const QString& label = QString());
    // A disk change: a fresh empty folder behind the letter; returns it.
    std::string swapDisk(QChar letter);
    // A disk change to a fresh disk that holds at most `bytes` (a tmpfs of
    // that size); empty when the test program may not mount (see mountAt).
    std::string swapSmallDisk(QChar letter, int64_t bytes);
    // Takes the folder away (a drive without a disk); swapDisk brings one back.
    void ejectDisk(QChar letter);
    // A fresh temporary folder outside every drive.
    std::string scratch();
    // Replaces a folder by a link to target (a program path), as another
    // program could between two looks at it: the folder itself goes, with
    // what it holds, into a fresh folder outside every drive, whose Linux
    // path is returned.
    std::string swapForLink(const QString& folder, const QString& target);
    // The same with a hard link to the file target in the entry's place:
    // another file under the name, with nothing to tell it from a file.
    std::string swapForHardLink(const QString& entry, const QString& target);
    // Makes the entry a link to a fresh folder on another file system than
    // its drive's (a mount under the same letter, as it were), removed with
    // the fixture; returns that folder's Linux path, empty when this machine
    // has no other file system at hand (the test then skips).
    std::string linkToAnotherFileSystem(const QString& programPath);
    // Mounts a fresh empty folder at the folder (made first, parents too),
    // as a disk or share mounted inside a tree: another file system (a
    // tmpfs), or another mount of the drive's own file system (a bind
    // mount: the same device, another mount id). Unmounted with the
    // fixture. Returns the Linux path of the mount point; empty when this
    // machine refuses to mount, and the test then skips.
    // Mounts stay inside the test program, which must enter a mount
    // namespace of its own (tavo_test's PRIVATE_MOUNTS; as an ordinary user
    // where the kernel allows user namespaces): elsewhere the fixture
    // mounts nothing and fails the test.
    enum class Mount { OtherFileSystem, SameFileSystem };
    std::string mountAt(const QString& folderPath, Mount kind);
    // The letter stands for a disk of its own: every rename into or out of
    // it fails as one between two file systems does (Io, EXDEV), so that a
    // move between it and another letter copies. A fault rather than a
    // mount, so it needs no privileges; core::faults().clear() ends it.
    void separateFileSystem(QChar letter);
    // Whether the entry is a link (not followed).
    bool isLink(const QString& programPath) const;
    // The home folder HOME names while the fixture lives (outside every drive).
    const std::string& home() const { return home_; }

private:
    std::string makeFolder();
    static bool mayMount();
    core::DriveMap previous_;
    std::vector<std::string> made_;
    std::vector<std::string> mounted_;
    std::string home_;
    // HOME and the XDG folders, pointed into home_.
    ScopedEnvironment environment_;
};

// A mount's kind in test names ("AnotherFileSystem", "AnotherMountOfOne")
// and in failure messages.
const char* nameOf(DriveFixture::Mount kind);
void PrintTo(DriveFixture::Mount kind, std::ostream* os);

}  // namespace testkit

/*
 * Maps drive letters to temporary folders and carries out the file, link and mount operations that
 * tests perform on them. makeFolder records each folder it makes in made_, successful mounts are
 * recorded in mounted_, and the destructor works through both lists. Writing, linking and mounting
 * turn program paths into Linux paths through native, which fails the test for an unmapped path
 * but still returns a string, so the calling code runs on. The drive map, faults, current folder
 * and environment belong to the whole process, so nested fixtures must end in the reverse order of
 * their making.
 */
#include "DriveFixture.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/ProgramPath.h"
#include "tests/testkit/PrivateMounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testkit {

namespace fs = std::filesystem;

DriveFixture::DriveFixture(const QString& letters) : previous_(core::driveMap())
{
    std::vector<core::Drive> drives;
    for (QChar letter : letters)
        drives.push_back({letter.toUpper(), makeFolder(), core::DriveFixed, {}});
    core::setDriveMap(core::DriveMap(std::move(drives)));
    core::faults().clear();
    core::currentFolder().reset();

    home_ = makeFolder();
    const std::pair<const char*, std::string> environment[] = {
        {"HOME", home_},
        {"XDG_CONFIG_HOME", home_ + "/.config"},
        {"XDG_DATA_HOME", home_ + "/.local/share"},
    };
    for (const auto& [name, value] : environment)
        environment_.set(name, value);
}

DriveFixture::~DriveFixture()
{
    environment_.restore();
    core::faults().clear();
    core::currentFolder().reset();
    core::setDriveMap(previous_);
    // Unmounting comes before the removal below, which would otherwise empty the mounted disks and
    // then fail on the busy mount points. MNT_DETACH takes a mount out of the tree even while a
    // file in it is still open.
    for (const std::string& folder : mounted_)
        ::umount2(folder.c_str(), MNT_DETACH);
    for (const std::string& folder : made_) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

std::string DriveFixture::makeFolder()
{
    // An empty TMPDIR counts as unset, as it would otherwise put the folders directly under the
    // root.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavo-drive-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself, so afterwards pattern is the new folder's
    // name.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return "/nonexistent";
    }
    made_.push_back(pattern);
    return pattern;
}

std::string DriveFixture::root(QChar letter) const
{
    const auto folder = core::driveMap().folder(letter);
    if (!folder) {
        ADD_FAILURE() << "drive " << QString(letter).toStdString() << ": is not mapped";
        return "/nonexistent";
    }
    return *folder;
}

std::string DriveFixture::native(const QString& programPath) const
{
    const auto n = core::toNative(programPath);
    if (!n) {
        ADD_FAILURE() << "not a mapped program path: " << programPath.toStdString();
        return "/nonexistent";
    }
    return *n;
}

void DriveFixture::build(const QStringList& lines)
{
    for (const QString& line : lines) {
        // The search starts behind the drive's "C:" and stops at the first "=", so content may
        // hold further ones but a path may not. In "C:\docs\a.txt=hello" it is found at 13: the 13
        // characters before it are the path, and "hello" from 14 on is the content.
        const qsizetype eq = line.indexOf(u'=', 2);
        if (eq < 0) {
            if (!line.endsWith(u'\\')) {
                ADD_FAILURE() << "tree line is neither a file (=) nor a folder (\\): " << line.toStdString();
                continue;
            }
            std::error_code ec;
            fs::create_directories(native(line), ec);
            if (ec)
                ADD_FAILURE() << "cannot make folder " << line.toStdString() << ": " << ec.message();
            continue;
        }
        write(line.left(eq), line.mid(eq + 1).toStdString());
    }
}

void DriveFixture::write(const QString& programPath, std::string_view bytes)
{
    const fs::path path = native(programPath);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
}

void DriveFixture::saveOver(const QString& programPath, std::string_view bytes)
{
    // The content goes to a second file whose name ends in ".saving", and rename puts that file
    // under the old name in one step. The name thus gets another inode, whereas write truncates
    // and refills the existing file.
    const QString saving = programPath + QStringLiteral(".saving");
    write(saving, bytes);
    if (::rename(native(saving).c_str(), native(programPath).c_str()) != 0)
        ADD_FAILURE() << "cannot rename over " << native(programPath);
}

std::optional<std::string> DriveFixture::read(const QString& programPath) const
{
    // Asks toNative directly instead of native, so that an unmapped path gives nullopt and does
    // not fail the test.
    const auto n = core::toNative(programPath);
    if (!n)
        return std::nullopt;
    std::ifstream in(*n, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    // An empty file adds no characters here and is returned as an empty string, which a test can
    // tell from the nullopt of an unreadable one.
    s << in.rdbuf();
    return s.str();
}

bool DriveFixture::exists(const QString& programPath) const
{
    const auto n = core::toNative(programPath);
    std::error_code ec;
    // symlink_status looks at the entry itself, so a dangling link exists. An error, such as a
    // parent folder that may not be searched, counts as not there.
    return n && fs::symlink_status(*n, ec).type() != fs::file_type::not_found && !ec;
}

std::vector<std::string> DriveFixture::names(const QString& folderPath) const
{
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an iterator already at its end, and so an empty list
    // rather than an exception.
    for (const auto& e : fs::directory_iterator(native(folderPath), ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

int DriveFixture::temporaries(const QString& folderPath) const
{
    const std::vector<std::string> all = names(folderPath);
    // rfind with position 0 can match only at the start of the name: ".tavo-1" counts, "a.tavo-1"
    // does not.
    return int(std::count_if(all.begin(), all.end(), [](const std::string& n) { return n.rfind(".tavo-", 0) == 0; }));
}

void DriveFixture::setDrive(QChar letter, int type, const QString& label)
{
    const auto d = core::driveMap().find(letter);
    if (!d) {
        ADD_FAILURE() << "drive not mapped";
        return;
    }
    core::driveMap().addDrive({d->letter, d->folder, type, label});
}

std::string DriveFixture::swapDisk(QChar letter)
{
    // The folder of the previous disk stays in made_ with its files, so a test can still look into
    // it until the fixture goes.
    const std::string folder = makeFolder();
    core::driveMap().setFolder(letter, folder);
    return folder;
}

bool DriveFixture::mayMount()
{
    // Two different refusals: a program that never tried to get private mounts is a mistake in the
    // test setup and fails, while one that tried and was denied returns false quietly, so that the
    // test can skip.
    if (!privateMountsTried()) {
        ADD_FAILURE() << "a test that mounts belongs in a test program with PRIVATE_MOUNTS";
        return false;
    }
    return privateMountsProblem().empty();
}

std::string DriveFixture::swapSmallDisk(QChar letter, int64_t bytes)
{
    if (!mayMount())
        return {};
    const std::string folder = makeFolder();
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tavo-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return {};
    // Recorded only once the mount stands; after a failed mount the letter keeps the disk it had.
    mounted_.push_back(folder);
    core::driveMap().setFolder(letter, folder);
    return folder;
}

// The letter stays mapped, but to a path that was never created inside a fresh folder, so looking
// it up finds nothing there.
void DriveFixture::ejectDisk(QChar letter) { core::driveMap().setFolder(letter, makeFolder() + "/no-disk"); }

namespace {

// Parks the entry in the folder parkIn and puts a link (hard or symbolic) to
// target in its place; the parked entry's path.
std::string swapEntry(const fs::path& from, const fs::path& parkIn, const fs::path& target, bool hard)
{
    // The rename moves the entry without copying it, so open descriptors still reach it in its
    // parked place. It needs both folders on one file system. The link can be made only after it,
    // because the name must be free; ec therefore carries the error of whichever step failed
    // first.
    const fs::path parked = parkIn / from.filename();
    std::error_code ec;
    fs::rename(from, parked, ec);
    if (!ec && hard)
        fs::create_hard_link(target, from, ec);
    else if (!ec)
        fs::create_directory_symlink(target, from, ec);
    if (ec)
        ADD_FAILURE() << "cannot swap " << from << " for a " << (hard ? "hard " : "") << "link: " << ec.message();
    return parked.string();
}

}  // namespace

std::string DriveFixture::scratch() { return makeFolder(); }

std::string DriveFixture::swapForLink(const QString& folder, const QString& target)
{
    return swapEntry(native(folder), makeFolder(), native(target), false);
}

std::string DriveFixture::swapForHardLink(const QString& entry, const QString& target)
{
    return swapEntry(native(entry), makeFolder(), native(target), true);
}

std::string DriveFixture::linkToAnotherFileSystem(const QString& programPath)
{
    char folder[] = "/dev/shm/tavo-other-XXXXXX";
    struct stat here, there;
    // The conditions run in order, and mkdtemp comes last, so a folder is made in /dev/shm only
    // once the two device numbers are known to differ.
    if (::stat("/dev/shm", &there) != 0 || ::stat(root(programPath.at(0)).c_str(), &here) != 0
        || here.st_dev == there.st_dev || !::mkdtemp(folder))
        return {};
    // Recorded before the link is made, so that the folder is removed even when symlink fails, for
    // instance because the name is already taken.
    made_.push_back(folder);
    if (::symlink(folder, native(programPath).c_str()) != 0) {
        ADD_FAILURE() << "cannot link " << programPath.toStdString() << " to " << folder;
        return {};
    }
    return folder;
}

void DriveFixture::separateFileSystem(QChar letter)
{
    core::faults().failOn(core::FsOp::Move, QString(letter) + QStringLiteral(":\\*"), core::FsError::Io, -1, EXDEV);
}

std::string DriveFixture::mountAt(const QString& folderPath, Mount kind)
{
    if (!mayMount())
        return {};
    const std::string point = native(folderPath);
    std::error_code ec;
    fs::create_directories(point, ec);
    // The tmpfs gets a device number of its own. The bind mount shows a folder made by makeFolder,
    // which also makes the folders behind the letters, so comparing device numbers need not reveal
    // it.
    const bool mounted =
        kind == Mount::OtherFileSystem
            ? ::mount("tavo-mounted-disk", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0
            : ::mount(makeFolder().c_str(), point.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!mounted)
        return {};
    mounted_.push_back(point);
    return point;
}

const char* nameOf(DriveFixture::Mount kind)
{
    return kind == DriveFixture::Mount::OtherFileSystem ? "AnotherFileSystem" : "AnotherMountOfOne";
}

void PrintTo(DriveFixture::Mount kind, std::ostream* os) { *os << nameOf(kind); }

bool DriveFixture::isLink(const QString& programPath) const
{
    std::error_code ec;
    return fs::is_symlink(native(programPath), ec);
}

}  // namespace testkit

#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"
#include "tests/testkit/BoundByPermissions.h"
#include "tests/testkit/DriveFixture.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

TEST(TrashFolder, EachDriveHasItsOwnAtTheRoot)
{
    EXPECT_EQ(trash::folderOf(u'C'), QStringLiteral("C:\\TRASHQVL"));
    EXPECT_EQ(trash::folderOf(u'a'), QStringLiteral("a:\\TRASHQVL"));
}

TEST(TrashFolder, ThePathMustHaveTheTrashFolderAsItsFirstWholeComponent)
{
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\TRASHQVL", true},
        {"C:\\TRASHQVL\\", true},
        {"c:\\TRASHQVL\\old\\file.txt", true},
        {"C:\\x\\..\\TRASHQVL\\a", true},      // resolved before it is compared
        {"C:\\TRASHQVL2\\a", false},           // a longer name is another folder
        {"C:\\TRASHQVLX", false},
        {"C:\\TRASH", false},
        {"C:\\trashqvl\\a", false},            // names are case-sensitive
        {"C:\\x\\TRASHQVL\\a", false},         // only at the root of a drive
        {"C:\\TRASHQVL\\..\\a", false},
        {"C:", false},
        {"C:\\", false},
        {"", false},
        {"TRASHQVL\\a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trash::isInside(QString::fromUtf8(c.path)), c.inside) << c.path;
}

TEST(TrashFolder, TheNameIsTheWholeNameButThePictureGoesToEveryNameBeginningWithIt)
{
    const struct {
        const char* name;
        bool isName;
        bool picture;
    } cases[] = {{"TRASHQVL", true, true}, {"TRASHQVL2", false, true}, {"TrashQVL", false, false},
                 {"TRASHQV", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(trash::isFolderName(QString::fromUtf8(c.name)), c.isName) << c.name;
        EXPECT_EQ(trash::showsTrashImage(QString::fromUtf8(c.name)), c.picture) << c.name;
    }
}

TEST(TrashFolder, ClashNamesPutTheNumberWithALeadingBlankInParentheses)
{
    EXPECT_EQ(trash::clashName(QStringLiteral("A.TXT"), 2), QStringLiteral("( 2)A.TXT"));
    EXPECT_EQ(trash::clashName(QStringLiteral("A.TXT"), 20), QStringLiteral("( 20)A.TXT"));
    EXPECT_EQ(trash::folderFor(QStringLiteral("d:\\x\\y")), QStringLiteral("d:\\TRASHQVL"));
    EXPECT_EQ(trash::folderFor(QStringLiteral("x\\y")), QString());
}

using Names = std::vector<std::string>;

class TrashMove : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    const QString trashA = QStringLiteral("C:\\TRASHQVL\\A.TXT");
};

TEST_F(TrashMove, AFileGoesUnderItsOwnNameAndTheTrashFolderIsMadeWhenMissing)
{
    drives.build({"C:\\DOCS\\A.TXT=new"});
    const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
    ASSERT_TRUE(r.moved());
    EXPECT_EQ(r.trashPath, trashA);
    EXPECT_TRUE(r.renamedEntry.isEmpty());
    EXPECT_EQ(drives.read(trashA), "new");
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\DOCS\\A.TXT")));
}

TEST_F(TrashMove, AFolderGoesWithEverythingInIt)
{
    drives.build({"C:\\DOCS\\sub\\deep\\x.txt=x", "C:\\TRASHQVL\\"});
    ASSERT_TRUE(trash::moveIn(QStringLiteral("C:\\DOCS\\sub")).moved());
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\sub\\deep\\x.txt")), "x");
    EXPECT_EQ(drives.names(QStringLiteral("C:\\DOCS")), Names{});
}

TEST_F(TrashMove, TheOlderSameNamedEntryTakesTheLowestFreeClashName)
{
    drives.build({"C:\\DOCS\\A.TXT=third", "C:\\TRASHQVL\\A.TXT=second", "C:\\TRASHQVL\\( 2)A.TXT=first"});
    const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
    ASSERT_TRUE(r.moved());
    EXPECT_EQ(r.renamedEntry, QStringLiteral("C:\\TRASHQVL\\( 3)A.TXT"));
    EXPECT_EQ(drives.read(trashA), "third");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\( 2)A.TXT")), "first");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\( 3)A.TXT")), "second");
}

TEST_F(TrashMove, PastTheLastClashNumberTheItemStaysAndNothingIsReplaced)
{
    QStringList lines{"C:\\DOCS\\A.TXT=mine", "C:\\TRASHQVL\\A.TXT=older"};
    for (int k = 2; k <= 20; ++k)
        lines << QStringLiteral("C:\\TRASHQVL\\( %1)A.TXT=%1").arg(k);
    drives.build(lines);
    const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
    EXPECT_EQ(r.refusal, trash::Refusal::TooManyClashes);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\DOCS\\A.TXT")), "mine");
    EXPECT_EQ(drives.read(trashA), "older");
    for (int k = 2; k <= 20; ++k)
        EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\( %1)A.TXT").arg(k)), std::to_string(k));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\TRASHQVL")).size(), 20u);
}

TEST_F(TrashMove, TheTrashFolderAndWhatLiesInItAreNeverMovedButALookAlikeIs)
{
    drives.build({"C:\\TRASHQVL\\old.txt=o", "C:\\TRASHQVL_OLD\\keep.txt=k"});
    EXPECT_EQ(trash::moveIn(QStringLiteral("C:\\TRASHQVL")).refusal, trash::Refusal::InsideTrash);
    EXPECT_EQ(trash::moveIn(QStringLiteral("C:\\TRASHQVL\\old.txt")).refusal, trash::Refusal::InsideTrash);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\old.txt")), "o");

    ASSERT_TRUE(trash::moveIn(QStringLiteral("C:\\TRASHQVL_OLD")).moved());
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\TRASHQVL_OLD\\keep.txt")), "k");
}

TEST_F(TrashMove, AFailureThatIsNoClashNeverRenamesTheOlderEntry)
{
    drives.build({"C:\\DOCS\\A.TXT=mine", "C:\\TRASHQVL\\A.TXT=older"});
    core::faults().failOn(core::FsOp::Move, QStringLiteral("C:\\DOCS\\A.TXT"), core::FsError::InUse);
    const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
    EXPECT_EQ(r.refusal, trash::Refusal::InUse);
    EXPECT_EQ(drives.names(QStringLiteral("C:\\TRASHQVL")), Names{"A.TXT"});
    EXPECT_EQ(drives.read(trashA), "older");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\DOCS\\A.TXT")), "mine");
}

// Each way a move into the trash can be refused leaves the item where it
// was, nothing half-made in the trash, and a message that says why.
TEST_F(TrashMove, EveryRefusalLeavesTheItemAndSaysWhy)
{
    const QString item = QStringLiteral("C:\\DOCS\\dir");
    const QString trashFolder = QStringLiteral("C:\\TRASHQVL");
    const struct {
        const char* what;
        core::FsOp op;
        bool onTrashFolder;
        core::FsError code;
        int sysErrno;
        trash::Refusal refusal;
        const char* reason;
    } cases[] = {
        {"trash folder on a read-only disk", core::FsOp::CreateFolder, true, core::FsError::AccessDenied, EROFS,
         trash::Refusal::FolderNotMade, "ディスクが書き込み禁止になっているか，書き込む権限がありません．"},
        {"trash folder on a full disk", core::FsOp::CreateFolder, true, core::FsError::NoSpace, ENOSPC,
         trash::Refusal::FolderNotMade, "ディスクの空き容量が足りません．"},
        {"trash folder on a drive that is not ready", core::FsOp::CreateFolder, true, core::FsError::NotReady, 0,
         trash::Refusal::FolderNotMade, "ドライブの準備が出来ていません．"},
        {"move across file systems", core::FsOp::Move, false, core::FsError::Io, EXDEV,
         trash::Refusal::CrossFileSystem, "ゴミ箱とは別のファイルシステム（別のディスク）にあります．"},
        {"move on a read-only disk", core::FsOp::Move, false, core::FsError::AccessDenied, EROFS,
         trash::Refusal::WriteProtected, "ディスクが書き込み禁止になっているか，書き込む権限がありません．"},
        {"move on a full disk", core::FsOp::Move, false, core::FsError::NoSpace, ENOSPC, trash::Refusal::DiskFull,
         "ディスクの空き容量が足りません．"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::DriveFixture fresh{QStringLiteral("C")};
        fresh.build({"C:\\DOCS\\dir\\x.txt=x"});
        core::faults().failOn(c.op, c.onTrashFolder ? trashFolder : item, c.code, -1, c.sysErrno);
        const trash::MoveResult r = trash::moveIn(item);
        core::faults().clear();
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\DOCS\\dir\\x.txt")), "x");
        EXPECT_TRUE(fresh.names(trashFolder).empty());
        const QStringList lines = trash::refusalText(r, item).split(u'\r');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.reason));
        EXPECT_EQ(lines.last(), QStringLiteral("ファイル，フォルダは元の場所に残っています．"));
        EXPECT_EQ(lines[0], c.onTrashFolder ? QStringLiteral("C:\\TRASHQVL　ゴミ箱フォルダが作れません．")
                                            : item + QStringLiteral("　ゴミ箱へ移動できません．"));
    }
}

TEST_F(TrashMove, AFileHoldingTheTrashFoldersNameIsNoTrashFolder)
{
    drives.build({"C:\\TRASHQVL=not a folder", "C:\\DOCS\\A.TXT=a"});
    const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
    EXPECT_EQ(r.refusal, trash::Refusal::FolderNotMade);
    EXPECT_EQ(r.error.code, core::FsError::Exists);
    EXPECT_EQ(r.error.sysErrno, ENOTDIR);
    EXPECT_EQ(trash::refusalText(r, QStringLiteral("C:\\DOCS\\A.TXT")).section(u'\r', 1, 1),
              QStringLiteral("同じ名前のファイルがあります．"));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\DOCS\\A.TXT")), "a");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL")), "not a folder");
}

// A link under the trash folder's name, to a folder elsewhere (as a
// removable disk may carry one) or to anything else, and whatever else is
// no folder: the delete is refused naming the trash folder, the item stays
// and nothing reaches what lies behind the name.
TEST_F(TrashMove, ANameHeldByAnythingButARealFolderIsNoTrashFolder)
{
    const QString link = QStringLiteral("同じ名前のリンクがあります．リンクはゴミ箱フォルダに使えません．");
    const QString plain = QStringLiteral("同じ名前のファイルがあります．");
    const struct {
        const char* what;
        std::function<void(const std::string& at, const std::string& elsewhere)> make;
        QString reason;
        int sysErrno;   // beside Exists: what holds the name
    } cases[] = {
        {"a link to a folder elsewhere",
         [](const std::string& at, const std::string& elsewhere) {
             std::filesystem::create_directory_symlink(elsewhere, at);
         },
         link, ELOOP},
        {"a link to a file",
         [](const std::string& at, const std::string& elsewhere) {
             std::filesystem::create_symlink(elsewhere + "/own.txt", at);
         },
         link, ELOOP},
        {"a link to nothing",
         [](const std::string& at, const std::string&) { std::filesystem::create_symlink(at + ".gone", at); }, link,
         ELOOP},
        {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         plain, ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::DriveFixture fresh{QStringLiteral("EF")};
        fresh.setDrive(u'E', 2, QStringLiteral("DISK"));
        fresh.build({"E:\\DOCS\\A.TXT=a", "E:\\DOCS\\dir\\in.txt=in", "F:\\own\\own.txt=own",
                     "F:\\own\\sub\\deep.txt=deep"});
        c.make(fresh.native(QStringLiteral("E:\\TRASHQVL")), fresh.native(QStringLiteral("F:\\own")));
        EXPECT_EQ(trash::folderKind(u'E'), trash::FolderKind::NoTrash);
        const trash::MoveResult made = trash::makeFolder(u'E');
        EXPECT_EQ(made.refusal, trash::Refusal::FolderNotMade);
        EXPECT_EQ(made.error.code, core::FsError::Exists);
        EXPECT_EQ(made.error.sysErrno, c.sysErrno);
        for (const QString& item : {QStringLiteral("E:\\DOCS\\A.TXT"), QStringLiteral("E:\\DOCS\\dir")}) {
            const trash::MoveResult r = trash::moveIn(item);
            EXPECT_EQ(r.refusal, trash::Refusal::FolderNotMade);
            EXPECT_EQ(trash::refusalText(r, item).split(u'\r'),
                      (QStringList{QStringLiteral("E:\\TRASHQVL　ゴミ箱フォルダが作れません．"), c.reason,
                                   QStringLiteral("ファイル，フォルダは元の場所に残っています．")}));
        }
        EXPECT_EQ(fresh.read(QStringLiteral("E:\\DOCS\\A.TXT")), "a");
        EXPECT_EQ(fresh.read(QStringLiteral("E:\\DOCS\\dir\\in.txt")), "in");
        EXPECT_EQ(fresh.names(QStringLiteral("F:\\own")), (Names{"own.txt", "sub"}));
        EXPECT_EQ(fresh.names(QStringLiteral("F:\\own\\sub")), Names{"deep.txt"});
        EXPECT_EQ(fresh.read(QStringLiteral("F:\\own\\own.txt")), "own");
    }
}

// A folder that is a mount point under the trash folder's name (a disk,
// or another mount of the drive's own file system) is no trash folder:
// the delete is refused naming it, the item stays and the mount keeps
// all it holds.
TEST_F(TrashMove, AMountPointUnderTheTrashFoldersNameIsNoTrashFolder)
{
    using Mount = testkit::DriveFixture::Mount;
    for (const Mount kind : {Mount::SameFileSystem, Mount::OtherFileSystem}) {
        SCOPED_TRACE(kind == Mount::SameFileSystem ? "another mount of the drive's" : "another file system");
        testkit::DriveFixture fresh{QStringLiteral("C")};
        fresh.build({"C:\\DOCS\\A.TXT=a", "C:\\DOCS\\dir\\in.txt=in"});
        if (fresh.mountAt(QStringLiteral("C:\\TRASHQVL"), kind).empty())
            GTEST_SKIP() << "this machine refuses to mount";
        fresh.build({"C:\\TRASHQVL\\held.txt=held"});
        EXPECT_EQ(trash::folderKind(u'C'), trash::FolderKind::NoTrash);
        const trash::MoveResult made = trash::makeFolder(u'C');
        EXPECT_EQ(made.refusal, trash::Refusal::FolderNotMade);
        EXPECT_TRUE(core::isMountPoint(made.error));
        for (const QString& item : {QStringLiteral("C:\\DOCS\\A.TXT"), QStringLiteral("C:\\DOCS\\dir")}) {
            const trash::MoveResult r = trash::moveIn(item);
            EXPECT_EQ(r.refusal, trash::Refusal::FolderNotMade);
            EXPECT_EQ(trash::refusalText(r, item).split(u'\r'),
                      (QStringList{QStringLiteral("C:\\TRASHQVL　ゴミ箱フォルダが作れません．"),
                                   QStringLiteral("別のディスクがマウントされています．マウントされたフォルダはゴミ箱フォルダに使えません．"),
                                   QStringLiteral("ファイル，フォルダは元の場所に残っています．")}));
        }
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\DOCS\\A.TXT")), "a");
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\DOCS\\dir\\in.txt")), "in");
        EXPECT_EQ(fresh.names(QStringLiteral("C:\\TRASHQVL")), Names{"held.txt"});
    }
}

TEST_F(TrashMove, OnlyARealFolderIsATrashFolder)
{
    EXPECT_EQ(trash::folderKind(u'C'), trash::FolderKind::Missing);
    ASSERT_TRUE(trash::makeFolder(u'C').moved());
    EXPECT_EQ(trash::folderKind(u'C'), trash::FolderKind::Real);
    EXPECT_TRUE(trash::makeFolder(u'C').moved());
}

// Moving in and making way only rename entries: a trash folder that may be
// written but not listed is a trash folder and takes the item.
TEST_F(TrashMove, ATrashFolderThatMayBeWrittenButNotListedTakesTheItem)
{
    drives.build({"C:\\DOCS\\A.TXT=new", "C:\\TRASHQVL\\A.TXT=older"});
    const std::string trashFolder = drives.native(QStringLiteral("C:\\TRASHQVL"));
    ASSERT_EQ(::chmod(trashFolder.c_str(), 0300), 0);
    const bool moved = testkit::boundByPermissions([] {
        const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
        return trash::folderKind(u'C') == trash::FolderKind::Real && trash::makeFolder(u'C').moved() && r.moved()
               && r.renamedEntry == QStringLiteral("C:\\TRASHQVL\\( 2)A.TXT");
    });
    ASSERT_EQ(::chmod(trashFolder.c_str(), 0700), 0);
    EXPECT_TRUE(moved);
    EXPECT_EQ(drives.read(trashA), "new");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\TRASHQVL\\( 2)A.TXT")), "older");
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\DOCS\\A.TXT")));
}

// Another program swaps the checked trash folder for a link at the last
// moment, before the item's rename or before the older entry's: every
// rename still goes into the folder that was checked, wherever it is now,
// and never through the link.
TEST_F(TrashMove, ALinkSwappedInJustBeforeARenameIsNeverGoneThrough)
{
    const struct {
        const char* when;
        const char* checked;   // the rename whose check lets the swap happen
    } cases[] = {
        {"before the item's rename", "C:\\DOCS\\A.TXT"},
        {"before the older entry takes its clash name", "C:\\TRASHQVL\\( 2)A.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        testkit::DriveFixture fresh{QStringLiteral("CD")};
        fresh.build({"C:\\DOCS\\A.TXT=new", "C:\\TRASHQVL\\A.TXT=older", "D:\\theirs\\A.TXT=theirs"});
        const std::string trashFolder = fresh.native(QStringLiteral("C:\\TRASHQVL"));
        const std::string elsewhere = fresh.native(QStringLiteral("D:\\theirs"));
        core::faults().onCall(core::FsOp::Move, QString::fromUtf8(c.checked), [&] {
            std::filesystem::rename(trashFolder, trashFolder + ".moved");
            std::filesystem::create_directory_symlink(elsewhere, trashFolder);
        });
        const trash::MoveResult r = trash::moveIn(QStringLiteral("C:\\DOCS\\A.TXT"));
        core::faults().clear();
        ASSERT_TRUE(std::filesystem::is_symlink(trashFolder));
        EXPECT_TRUE(r.moved());
        EXPECT_EQ(fresh.names(QStringLiteral("D:\\theirs")), Names{"A.TXT"});
        EXPECT_EQ(fresh.read(QStringLiteral("D:\\theirs\\A.TXT")), "theirs");
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\TRASHQVL.moved\\A.TXT")), "new");
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\TRASHQVL.moved\\( 2)A.TXT")), "older");
        EXPECT_FALSE(fresh.exists(QStringLiteral("C:\\DOCS\\A.TXT")));
    }
}

// "( 2)" before a name of 255 bytes is more than a name may hold: the
// clash gives up with that reason, and both entries stay as they were.
TEST_F(TrashMove, AClashNameTooLongForTheDiskSaysSoAndLosesNothing)
{
    const QString name = QString(251, u'n') + QStringLiteral(".TXT");
    const QString item = QStringLiteral("C:\\DOCS\\") + name;
    const QString older = QStringLiteral("C:\\TRASHQVL\\") + name;
    drives.build({item + QStringLiteral("=mine"), older + QStringLiteral("=older")});
    const trash::MoveResult r = trash::moveIn(item);
    EXPECT_EQ(r.refusal, trash::Refusal::NameTooLong);
    EXPECT_EQ(trash::refusalText(r, item).split(u'\r'),
              (QStringList{item + QStringLiteral("　ゴミ箱へ移動できません．"),
                           QStringLiteral("名前が長すぎるため，ゴミ箱の同じ名前の項目と並べて置けません．"),
                           QStringLiteral("ファイル，フォルダは元の場所に残っています．")}));
    EXPECT_EQ(drives.read(item), "mine");
    EXPECT_EQ(drives.read(older), "older");
    EXPECT_EQ(drives.names(QStringLiteral("C:\\TRASHQVL")).size(), 1u);
}

// A drive whose folder holds a mount (here a link into another file
// system): a file there is refused like a folder, never copied across.
TEST_F(TrashMove, AnItemOnAnotherFileSystemUnderTheSameLetterStaysWhereItIs)
{
    if (drives.linkToAnotherFileSystem(QStringLiteral("C:\\mnt")).empty())
        GTEST_SKIP() << "no second file system at hand";
    drives.build({"C:\\mnt\\f.txt=file", "C:\\mnt\\dir\\g.txt=g"});
    const trash::MoveResult file = trash::moveIn(QStringLiteral("C:\\mnt\\f.txt"));
    const trash::MoveResult folder = trash::moveIn(QStringLiteral("C:\\mnt\\dir"));
    EXPECT_EQ(file.refusal, trash::Refusal::CrossFileSystem);
    EXPECT_EQ(folder.refusal, trash::Refusal::CrossFileSystem);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\mnt\\f.txt")), "file");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\mnt\\dir\\g.txt")), "g");
    EXPECT_TRUE(drives.names(QStringLiteral("C:\\TRASHQVL")).empty());
}

}  // namespace

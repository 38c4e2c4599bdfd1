// What the trash of each drive lists, emptying it for good (order, cancel,
// failures, links) and the trees' trash nodes, without a window.
#include "app/fileops/trashemptying/TrashEmptying.h"
#include "app/fileops/trashemptying/TrashNodes.h"
#include "app/fileops/trashemptying/TrashRows.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>
#include <optional>

#include <filesystem>
#include <functional>
#include <memory>

using trash::TrashRow;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QStringList Drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]")};

QStringList describe(const QList<TrashRow>& rows)
{
    QStringList out;
    for (const TrashRow& r : rows)
        out.append(r.drive() + u'|' + r.name + (r.isFolder ? QStringLiteral("/") : QString()));
    return out;
}

class TrashEmptying : public ::testing::Test {
protected:
    TrashEmptying()
    {
        drives.build({"C:\\TRASHQVL\\old\\a.txt=a", "C:\\TRASHQVL\\old\\sub\\deep\\b.txt=b", "C:\\TRASHQVL\\note.txt=n",
                      "C:\\TRASHQVL_OLD\\kept.txt=k", "C:\\docs\\TRASHQVL\\x.txt=x", "D:\\TRASHQVL\\note.txt=dn",
                      "D:\\TRASHQVL\\pics\\p.png=p"});
    }
    ~TrashEmptying() override { core::faults().clear(); }

    trash::EmptyingOutcome empty(const QList<TrashRow>& items)
    {
        ctx.emplace(questions, progress);
        return trash::emptyTrash(*ctx, items, [&](const TrashRow& row) { gone.append(row.drive() + u'|' + row.name); });
    }

    testkit::DriveFixture drives{QStringLiteral("CD")};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    std::optional<fileops::OperationContext> ctx;   // the last emptying's
    QStringList gone;
};

TEST_F(TrashEmptying, ListsEveryDrivesTrashFoldersFirstAndNothingOutsideIt)
{
    const QList<TrashRow> rows = trash::readTrashRows(Drives);
    EXPECT_EQ(describe(rows), (QStringList{"c:|old/", "d:|pics/", "c:|note.txt", "d:|note.txt"}));
    EXPECT_TRUE(rows[0].key.startsWith(QStringLiteral("DIR ")));
    EXPECT_NE(rows[0].key, rows[1].key);
    EXPECT_TRUE(rows[2].key.isEmpty());
    EXPECT_EQ(rows[2].size, 1);
    EXPECT_EQ(rows[3].path(), QStringLiteral("d:\\TRASHQVL\\note.txt"));
    EXPECT_EQ(rows[3].driveText, QStringLiteral("d: [ROOT]"));
}

TEST_F(TrashEmptying, ADriveWithoutTrashOrWithoutADiskListsNothing)
{
    drives.ejectDisk(u'D');
    EXPECT_EQ(describe(trash::readTrashRows(Drives)), (QStringList{"c:|old/", "c:|note.txt"}));
    EXPECT_TRUE(trash::readTrashRows({QStringLiteral("e: [NONE]")}).isEmpty());
}

TEST_F(TrashEmptying, TheChoiceNamesADriveOrAll)
{
    EXPECT_EQ(trash::driveChoiceText(QStringLiteral("c: [HOME]")), QStringLiteral("C:ドライブの"));
    EXPECT_EQ(trash::chosenDrive(QStringLiteral("C:ドライブの")), QStringLiteral("C:"));
    EXPECT_EQ(trash::chosenDrive(trash::AllDrivesItem), QString());
}

TEST_F(TrashEmptying, AllDrivesGoFromTheTopOneDriveFromTheBottomUp)
{
    const QList<TrashRow> rows = trash::readTrashRows(Drives);
    EXPECT_EQ(describe(trash::emptyingOrder(rows, QString())), describe(rows));
    EXPECT_EQ(describe(trash::emptyingOrder(rows, QStringLiteral("C:"))), (QStringList{"c:|note.txt", "c:|old/"}));
    EXPECT_EQ(describe(trash::emptyingOrder(rows, QStringLiteral("d:"))), (QStringList{"d:|note.txt", "d:|pics/"}));
}

TEST_F(TrashEmptying, EmptiesNestedFoldersAndReadOnlyOrHiddenFilesAndTellsEachRowGone)
{
    ASSERT_TRUE(core::setAttributes("C:\\TRASHQVL\\note.txt", core::AttrReadOnly | core::AttrHidden));
    ASSERT_TRUE(core::setAttributes("C:\\TRASHQVL\\old\\sub\\deep\\b.txt", core::AttrReadOnly));
    const QList<TrashRow> rows = trash::readTrashRows(Drives);
    const trash::EmptyingOutcome outcome = empty(trash::emptyingOrder(rows, QStringLiteral("C:")));
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(gone, (QStringList{"c:|note.txt", "c:|old"}));
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    // Only the trash of the drive chosen, and only the real trash folder.
    EXPECT_EQ(drives.names("D:\\TRASHQVL"), (std::vector<std::string>{"note.txt", "pics"}));
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL_OLD\\kept.txt"));
    EXPECT_TRUE(drives.exists("C:\\docs\\TRASHQVL\\x.txt"));
}

TEST_F(TrashEmptying, ACancelMidwayKeepsTheRestOnDiskAndItsRows)
{
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(QStringLiteral("C:\\TRASHQVL\\old\\f%1.txt=x").arg(i, 2, 10, QChar(u'0')));
    drives.build(many);
    progress.onItem = [&](int n, const QString&) {
        if (n == 12)
            ctx->CancelRequested = true;
    };
    const QList<TrashRow> rows = trash::readTrashRows(Drives);
    const trash::EmptyingOutcome outcome = empty(rows);
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::Cancelled);
    EXPECT_FALSE(ctx->CancelRequested);
    // The half-emptied folder and every row after it stay, and so do their entries.
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\old"));
    EXPECT_LT(drives.names("C:\\TRASHQVL\\old").size(), size_t(42));
    EXPECT_EQ(drives.read("C:\\TRASHQVL\\note.txt"), "n");
    EXPECT_EQ(drives.names("D:\\TRASHQVL"), (std::vector<std::string>{"note.txt", "pics"}));
}

// A large trash: the program names an entry and lets events run once 50 ms
// have passed, not for every entry (that cost more than the deletion); the
// scripted answerer stands in for the time: every tenth ask is due.
class PacedEmptying : public TrashEmptying {
protected:
    PacedEmptying()
    {
        QStringList many;
        for (int i = 0; i < 100; ++i)
            many.append(QStringLiteral("C:\\TRASHQVL\\old\\f%1.txt=x").arg(i, 3, 10, QChar(u'0')));
        for (int i = 0; i < 40; ++i)
            many.append(QStringLiteral("C:\\TRASHQVL\\n%1.txt=x").arg(i, 2, 10, QChar(u'0')));
        drives.build(many);
        dialogs.yieldEvery(10);
    }
};

TEST_F(PacedEmptying, NamesEntriesAndYieldsNowAndThen)
{
    EXPECT_TRUE(empty(trash::readTrashRows({Drives[0]})).complete());
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    // Every entry asks whether it is time; each time it is, an entry of the
    // trash is named and events run, and only then (the deletion names each
    // folder it goes into as well): far from once per entry.
    EXPECT_GE(dialogs.paceAsks(), 140);
    EXPECT_GE(int(progress.items.size()), dialogs.dueAnswers());
    EXPECT_EQ(dialogs.yieldCount(), int(progress.items.size()));
    EXPECT_LT(int(progress.items.size()), dialogs.paceAsks() / 5);
    for (const QString& item : progress.items)
        EXPECT_TRUE(item.startsWith(QStringLiteral("C:\\TRASHQVL\\"), Qt::CaseInsensitive)) << item.toStdString();
}

TEST_F(PacedEmptying, ACancelAtAYieldStillStopsItAndWhatIsLeftIsListed)
{
    dialogs.atYield(dialogs.yieldCount() + 6, [&] { ctx->CancelRequested = true; });
    const QList<TrashRow> rows = trash::readTrashRows({Drives[0]});
    EXPECT_EQ(empty(rows).kind, trash::EmptyingOutcome::Cancelled);
    EXPECT_FALSE(ctx->CancelRequested);
    // The folder was being emptied: it and the file rows after it stay.
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\old"));
    EXPECT_LT(drives.names("C:\\TRASHQVL\\old").size(), size_t(100));
    EXPECT_EQ(drives.names("C:\\TRASHQVL").size(), size_t(42));
}

TEST_F(TrashEmptying, AFolderThatWillNotGoEvenAfterTheRetryEndsTheEmptyingWithAMessageNamingIt)
{
    core::faults().failOn(core::FsOp::RemoveFolder, "C:\\TRASHQVL\\old\\sub", core::FsError::InUse);
    dialogs.expectMsgBox(fileops::deleteFailedText("c:\\TRASHQVL\\old\\sub"), ui::vbOK);
    const trash::EmptyingOutcome outcome = empty(trash::readTrashRows(Drives));
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::FolderStopped);
    EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL\\old\\sub"));
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\old\\sub"));
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\pics\\p.png"));
}

TEST_F(TrashEmptying, ATrashedFolderHoldingAMountPointLeavesItWithAllItHoldsAndTellsIt)
{
    // Another mount of the drive's own file system: one device, another mount.
    if (drives.mountAt("C:\\TRASHQVL\\old\\mnt", testkit::DriveFixture::Mount::SameFileSystem).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build({"C:\\TRASHQVL\\old\\mnt\\m.txt=m", "C:\\TRASHQVL\\old\\mnt\\inner\\i.txt=i"});
    dialogs.expectMsgBox(fileops::deleteFailedText("c:\\TRASHQVL\\old\\mnt"), ui::vbOK);
    const trash::EmptyingOutcome outcome = empty(trash::emptyingOrder(trash::readTrashRows(Drives), "C:"));
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::FolderStopped);
    EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL\\old\\mnt"));
    EXPECT_EQ(gone, QStringList{"c:|note.txt"});
    EXPECT_EQ(drives.read("C:\\TRASHQVL\\old\\mnt\\m.txt"), "m");
    EXPECT_EQ(drives.read("C:\\TRASHQVL\\old\\mnt\\inner\\i.txt"), "i");
    EXPECT_EQ(drives.names("C:\\TRASHQVL\\old"), std::vector<std::string>{"mnt"});
}

TEST_F(TrashEmptying, AFileThatWillNotGoStopsTheEmptyingForTheWindowToTell)
{
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\TRASHQVL\\note.txt", core::FsError::InUse);
    const trash::EmptyingOutcome outcome = empty(trash::emptyingOrder(trash::readTrashRows(Drives), "C:"));
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::FileFailed);
    EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL\\note.txt"));
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\old\\a.txt"));
}

// A file inside a trashed folder is a file too: not told as a folder that
// cannot be deleted, but left for the window to tell.
TEST_F(TrashEmptying, AFileInATrashedFolderThatWillNotGoStopsTheEmptyingAsAFile)
{
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\TRASHQVL\\old\\sub\\deep\\b.txt", core::FsError::InUse);
    const trash::EmptyingOutcome outcome = empty(trash::readTrashRows(Drives));
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::FileFailed);
    EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL\\old\\sub\\deep\\b.txt"));
    EXPECT_TRUE(dialogs.log().empty());
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_EQ(drives.read("C:\\TRASHQVL\\old\\sub\\deep\\b.txt"), "b");
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\pics\\p.png"));
}

// A folder of a trashed folder that cannot be opened or listed is no
// folder that would not go: it is left for the window to tell, as a file is.
TEST_F(TrashEmptying, AFolderInATrashedFolderThatCannotBeOpenedOrListedStopsTheEmptyingAsAFile)
{
    for (const core::FsOp op : {core::FsOp::OpenFolder, core::FsOp::Enumerate}) {
        SCOPED_TRACE(int(op));
        core::faults().clear();
        core::faults().failOn(op, "C:\\TRASHQVL\\old\\sub\\deep", core::FsError::AccessDenied);
        gone.clear();
        const trash::EmptyingOutcome outcome = empty(trash::readTrashRows(Drives));
        EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::FileFailed);
        EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL\\old\\sub\\deep"));
        EXPECT_TRUE(dialogs.log().empty());
        EXPECT_TRUE(gone.isEmpty());
        EXPECT_EQ(drives.read("C:\\TRASHQVL\\old\\sub\\deep\\b.txt"), "b");
    }
}

TEST_F(TrashEmptying, ALinkInTheTrashIsRemovedAsALinkNeverFollowed)
{
    std::filesystem::create_directory_symlink(drives.native("C:\\docs"), drives.native("C:\\TRASHQVL\\docslink"));
    const QList<TrashRow> rows = trash::readTrashRows({Drives[0]});
    ASSERT_TRUE(describe(rows).contains("c:|docslink/"));
    EXPECT_TRUE(empty(rows).complete());
    EXPECT_FALSE(drives.exists("C:\\TRASHQVL\\docslink"));
    EXPECT_EQ(drives.read("C:\\docs\\TRASHQVL\\x.txt"), "x");
}

// The trash folder's name held by a link to a folder of the user's (here
// one holding the trash's own names) or by a file: nothing of that drive is
// listed.
TEST_F(TrashEmptying, ALinkOrAFileUnderTheTrashFoldersNameListsNothing)
{
    drives.build({"C:\\theirs\\note.txt=t", "C:\\theirs\\old\\a.txt=t", "C:\\file.txt=f"});
    const std::string trashC = drives.native("C:\\TRASHQVL");
    for (const std::string& target : {drives.native("C:\\theirs"), drives.native("C:\\file.txt")}) {
        SCOPED_TRACE(target);
        std::filesystem::remove_all(trashC);
        std::filesystem::create_symlink(target, trashC);
        EXPECT_EQ(describe(trash::readTrashRows(Drives)), (QStringList{"d:|pics/", "d:|note.txt"}));
    }
    std::filesystem::remove(trashC);
    drives.build({"C:\\TRASHQVL=a file"});
    EXPECT_EQ(describe(trash::readTrashRows(Drives)), (QStringList{"d:|pics/", "d:|note.txt"}));
}

// The trash folder swapped for a link to a folder that holds the same
// names: after the window listed it, the emptying stops for the window to
// tell; while the emptying runs, it goes on in the folder it opened, now
// under another name. Nothing behind the link is removed either way.
TEST_F(TrashEmptying, ALinkThatTakesTheTrashFoldersNameHasNothingRemovedThroughIt)
{
    const struct {
        const char* when;
        int swapAtItem;   // 0: between the listing and the emptying
        QStringList gone;
        trash::EmptyingOutcome::Kind kind;
        std::vector<std::string> left;   // in the moved trash folder
    } cases[] = {
        {"after the listing", 0, {}, trash::EmptyingOutcome::NoTrashFolder, {"note.txt", "old"}},
        {"while the emptying runs", 1, {"c:|note.txt", "c:|old"}, trash::EmptyingOutcome::Emptied, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        testkit::DriveFixture fresh{QStringLiteral("C")};
        fresh.build({"C:\\TRASHQVL\\note.txt=n", "C:\\TRASHQVL\\old\\a.txt=a", "C:\\theirs\\note.txt=t",
                     "C:\\theirs\\old\\a.txt=t", "C:\\theirs\\old\\sub\\b.txt=t"});
        const std::string trashC = fresh.native("C:\\TRASHQVL");
        auto swap = [&] {
            std::filesystem::rename(trashC, trashC + ".moved");
            std::filesystem::create_directory_symlink(fresh.native("C:\\theirs"), trashC);
        };
        const QList<TrashRow> rows = trash::emptyingOrder(trash::readTrashRows({Drives[0]}), QStringLiteral("C:"));
        ASSERT_EQ(describe(rows), (QStringList{"c:|note.txt", "c:|old/"}));
        if (c.swapAtItem == 0)
            swap();
        progress.onItem = [&](int n, const QString&) {
            if (n == c.swapAtItem)
                swap();
        };
        gone.clear();
        const trash::EmptyingOutcome outcome = empty(rows);
        EXPECT_EQ(outcome.kind, c.kind);
        if (c.kind == trash::EmptyingOutcome::NoTrashFolder) {
            EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL"));
        }
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(fresh.names("C:\\theirs"), (std::vector<std::string>{"note.txt", "old"}));
        EXPECT_EQ(fresh.names("C:\\theirs\\old"), (std::vector<std::string>{"a.txt", "sub"}));
        EXPECT_EQ(fresh.read("C:\\theirs\\old\\sub\\b.txt"), "t");
        EXPECT_EQ(fresh.names("C:\\TRASHQVL.moved"), c.left);
    }
}

TEST_F(TrashEmptying, AFolderOfATrashedFolderThatBecomesALinkIsRemovedAsALinkNeverEntered)
{
    drives.build({"C:\\TRASHQVL\\old\\zz\\z.txt=z", "D:\\outside\\o.txt=o"});
    // old\sub is listed as a folder; a link takes its place while the
    // emptying works on the folder before it.
    progress.onItem = [&](int, const QString& item) {
        if (item.compare(QStringLiteral("C:\\TRASHQVL\\old\\zz\\"), Qt::CaseInsensitive) == 0)
            drives.swapForLink("C:\\TRASHQVL\\old\\sub", "D:\\outside");
    };
    const QList<TrashRow> rows = trash::readTrashRows({Drives[0]});
    EXPECT_TRUE(empty(rows).complete());
    EXPECT_TRUE(drives.names("C:\\TRASHQVL").empty());
    EXPECT_EQ(drives.read("D:\\outside\\o.txt"), "o");
}

TEST_F(TrashEmptying, ATrashFolderThatBecameALinkIsNoTrashFolderAndNothingIsRemovedThroughIt)
{
    drives.build({"D:\\outside\\note.txt=o", "D:\\outside\\old\\a.txt=oa"});
    const QList<TrashRow> rows = trash::emptyingOrder(trash::readTrashRows(Drives), QStringLiteral("C:"));
    drives.swapForLink("C:\\TRASHQVL", "D:\\outside");
    const trash::EmptyingOutcome outcome = empty(rows);
    EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::NoTrashFolder);
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_EQ(drives.read("D:\\outside\\note.txt"), "o");
    EXPECT_EQ(drives.read("D:\\outside\\old\\a.txt"), "oa");
}

// A disk, or another mount of the drive's own, mounted at the trash
// folder's name after the window listed it: nothing of that drive is
// listed, and nothing the mount holds is removed, not even under the names
// the trash held.
TEST_F(TrashEmptying, ATrashFolderThatIsAMountPointIsNeitherListedNorEmptied)
{
    using Mount = testkit::DriveFixture::Mount;
    for (const Mount kind : {Mount::SameFileSystem, Mount::OtherFileSystem}) {
        SCOPED_TRACE(kind == Mount::SameFileSystem ? "another mount of the drive's" : "another file system");
        testkit::DriveFixture fresh{QStringLiteral("CD")};
        fresh.build({"C:\\TRASHQVL\\note.txt=n", "C:\\TRASHQVL\\old\\a.txt=a", "D:\\TRASHQVL\\pics\\p.png=p"});
        const QList<TrashRow> rows = trash::readTrashRows(Drives);
        ASSERT_EQ(describe(rows), (QStringList{"c:|old/", "d:|pics/", "c:|note.txt"}));
        if (fresh.mountAt("C:\\TRASHQVL", kind).empty())
            GTEST_SKIP() << "this machine refuses to mount";
        fresh.build({"C:\\TRASHQVL\\note.txt=m", "C:\\TRASHQVL\\old\\a.txt=m", "C:\\TRASHQVL\\old\\sub\\b.txt=m"});

        EXPECT_EQ(trash::folderKind(u'C'), trash::FolderKind::NoTrash);
        EXPECT_EQ(describe(trash::readTrashRows(Drives)), QStringList{"d:|pics/"});
        for (const QString& drive : {QStringLiteral("C:"), QString()}) {
            gone.clear();
            const trash::EmptyingOutcome outcome = empty(trash::emptyingOrder(rows, drive));
            EXPECT_EQ(outcome.kind, trash::EmptyingOutcome::NoTrashFolder);
            EXPECT_EQ(outcome.failedPath, QStringLiteral("c:\\TRASHQVL"));
            EXPECT_TRUE(gone.isEmpty());
        }
        EXPECT_EQ(fresh.names("C:\\TRASHQVL"), (std::vector<std::string>{"note.txt", "old"}));
        EXPECT_EQ(fresh.read("C:\\TRASHQVL\\old\\a.txt"), "m");
        EXPECT_EQ(fresh.read("C:\\TRASHQVL\\old\\sub\\b.txt"), "m");
        EXPECT_EQ(fresh.read("D:\\TRASHQVL\\pics\\p.png"), "p");
    }
}

TEST_F(TrashEmptying, OnlyANameDirectlyInsideATrashFolderIsDeleted)
{
    TrashRow climbing;
    climbing.name = QStringLiteral("..");
    climbing.driveText = Drives[0];
    TrashRow nested = climbing;
    nested.name = QStringLiteral("..\\docs");
    EXPECT_TRUE(empty({climbing, nested}).complete());
    EXPECT_TRUE(drives.exists("C:\\docs\\TRASHQVL\\x.txt"));
    EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\note.txt"));
}

// ---- the trees' trash nodes ----

class TrashNodes : public ::testing::Test {
protected:
    TrashNodes()
    {
        for (ui::NodeStore* tree : {&tree1, &tree2}) {
            tree->Add(ui::NodeRef(), ui::tvwLast, "dd1", QStringLiteral("--ＴＡＶＯファイル管理--"));
            tree->Add(ui::NodeRef(), ui::tvwLast, "dd2", QStringLiteral("c: [HOME]"));
            tree->Add(ui::NodeRef(), ui::tvwLast, "dd3", QStringLiteral("d: [ROOT]"));
            const ui::Node trashC = tree->Add(QStringLiteral("dd2"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            tree->Add(trashC, ui::tvwChild, QString(), QStringLiteral("old"));
            const ui::Node oldC = tree->Add(QStringLiteral("dd2"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL_OLD"));
            tree->Add(oldC, ui::tvwChild, QString(), QStringLiteral("kept"));
            const ui::Node docs = tree->Add(QStringLiteral("dd2"), ui::tvwChild, QString(), QStringLiteral("docs"));
            const ui::Node inner = tree->Add(docs, ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            tree->Add(inner, ui::tvwChild, QString(), QStringLiteral("x"));
            const ui::Node trashD = tree->Add(QStringLiteral("dd3"), ui::tvwChild, QString(), QStringLiteral("TRASHQVL"));
            tree->Add(trashD, ui::tvwChild, QString(), QStringLiteral("pics"));
        }
    }
    int childrenOf(const ui::NodeStore& tree, const QString& fullPath) const
    {
        for (int i = 1; i <= tree.Count(); ++i)
            if (tree(i).FullPath() == fullPath)
                return tree(i).Children();
        return -1;
    }
    ui::NodeStore tree1, tree2;
};

TEST_F(TrashNodes, OnlyADrivesChildNamedExactlyTRASHQVLIsATrashNode)
{
    QStringList paths;
    for (const ui::Node& node : trash::trashNodes(tree1, QString()))
        paths.append(node.FullPath());
    EXPECT_EQ(paths, (QStringList{"c: [HOME]\\TRASHQVL", "d: [ROOT]\\TRASHQVL"}));
    ASSERT_EQ(trash::trashNodes(tree1, QStringLiteral("D:")).size(), 1);
    EXPECT_EQ(trash::trashNodes(tree1, QStringLiteral("D:"))[0].FullPath(), QStringLiteral("d: [ROOT]\\TRASHQVL"));
}

TEST_F(TrashNodes, PruningOneDriveEmptiesItsTrashNodeInBothTreesAndNothingElse)
{
    trash::pruneTrashNodes(tree1, tree2, QStringLiteral("C:"));
    for (const ui::NodeStore* tree : {&tree1, &tree2}) {
        EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\TRASHQVL"), 0);
        EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\TRASHQVL_OLD"), 1);
        EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\docs\\TRASHQVL"), 1);
        EXPECT_EQ(childrenOf(*tree, "d: [ROOT]\\TRASHQVL"), 1);
    }
    EXPECT_EQ(tree1.Count(), tree2.Count());
}

// A "TRASHQVL" that is a link on disk, or a folder that is a mount point,
// shows what lies behind it: the emptying never takes its children away.
TEST_F(TrashNodes, ALinkOrAMountPointUnderTheTrashFoldersNameIsNoTrashNode)
{
    using Mount = testkit::DriveFixture::Mount;
    const struct {
        const char* what;
        std::function<bool(testkit::DriveFixture&)> make;
    } cases[] = {
        {"a link",
         [](testkit::DriveFixture& drives) {
             std::filesystem::create_directory_symlink(drives.native("C:\\theirs"), drives.native("C:\\TRASHQVL"));
             return true;
         }},
        {"a bind mount", [](testkit::DriveFixture& drives) { return !drives.mountAt("C:\\TRASHQVL", Mount::SameFileSystem).empty(); }},
        {"another file system",
         [](testkit::DriveFixture& drives) { return !drives.mountAt("C:\\TRASHQVL", Mount::OtherFileSystem).empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::DriveFixture drives{QStringLiteral("CD")};
        drives.build({"C:\\theirs\\old\\", "D:\\TRASHQVL\\pics\\"});
        if (!c.make(drives))
            GTEST_SKIP() << "this machine refuses to mount";
        ASSERT_EQ(trash::trashNodes(tree1, QString()).size(), 1);
        EXPECT_EQ(trash::trashNodes(tree1, QString())[0].FullPath(), QStringLiteral("d: [ROOT]\\TRASHQVL"));
        EXPECT_TRUE(trash::trashNodes(tree1, QStringLiteral("C:")).isEmpty());
        trash::pruneTrashNodes(tree1, tree2, QString());
        for (const ui::NodeStore* tree : {&tree1, &tree2}) {
            EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\TRASHQVL"), 1);
            EXPECT_EQ(childrenOf(*tree, "d: [ROOT]\\TRASHQVL"), 0);
        }
    }
}

TEST_F(TrashNodes, PruningAllDrivesEmptiesEveryTrashNode)
{
    trash::pruneTrashNodes(tree1, tree2, QString());
    for (const ui::NodeStore* tree : {&tree1, &tree2}) {
        EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\TRASHQVL"), 0);
        EXPECT_EQ(childrenOf(*tree, "d: [ROOT]\\TRASHQVL"), 0);
        EXPECT_EQ(childrenOf(*tree, "c: [HOME]\\TRASHQVL_OLD"), 1);
    }
}

}  // namespace

// A link (symbolic or hard) put in a file's place just before an engine
// changes the file's attributes: what the link points at keeps its mode and
// attribute, in the copy over a read-only target, in its restore after a
// failed copy, and in the deletion of a tree.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include "tests/testkit/SwappedLink.h"

#include <filesystem>

using namespace fileops;

namespace {

const QString Src = QStringLiteral("C:\\src\\a.txt");
const QString Dst = QStringLiteral("D:\\dst\\a.txt");
const QString InTree = QStringLiteral("C:\\top\\sub");
const QString Outside = QStringLiteral("D:\\outside");

class SwappedLinkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        drives.build({Src + "=new", Dst + "=old", InTree + "\\s.txt=s", "C:\\top\\zz\\z.txt=z", Outside + "=o"});
        testkit::setMarks(drives.native(Dst), {0444, "2"});
        ctx->ConfirmOverwrite = false;
    }

public:
    void copy()
    {
        EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, false).outcome, ItemOutcome::Copied);
        EXPECT_FALSE(drives.isLink(Dst));
        EXPECT_EQ(drives.read(Dst), "new");
    }
    // The read-only flag stays on a file put in the target's place: the copy is refused.
    void refusedCopy()
    {
        dialogs.expectMsgBox(stopAfterFailureText(Src, Dst, false), ui::vbOK);
        EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, false).outcome, ItemOutcome::Failed);
    }
    void failedCopy()
    {
        core::faults().failOn(core::FsOp::CopyFile, Dst, core::FsError::AccessDenied);
        dialogs.expectMsgBox(stopAfterFailureText(Src, Dst, false), ui::vbOK);
        EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, false).outcome, ItemOutcome::Failed);
    }
    void deleteTree()
    {
        // Listed as a folder, a read-only file by the time its turn comes.
        progress.onItem = [&](int, const QString& item) {
            if (item != "C:\\top\\zz\\")
                return;
            std::filesystem::remove_all(drives.native(InTree));
            drives.write(InTree, "t");
            testkit::setMarks(drives.native(InTree), {0444, "2"});
        };
        dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\top"), ui::vbOK);
        EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").result(), 1);
        EXPECT_FALSE(drives.exists("C:\\top"));
    }
};

struct SwapCase {
    const char* name;
    QString named;                // the file the engine changes
    int nth;                      // its attribute change that the swap comes before
    testkit::FileMarks outside;   // those of the file the link points at
    void (SwappedLinkTest::*run)();
    testkit::LinkKind kind = testkit::LinkKind::Symbolic;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwapTable : public SwappedLinkTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapTable, WhatTheLinkPointsAtKeepsItsModeAndAttribute)
{
    const SwapCase& c = GetParam();
    testkit::setMarks(drives.native(Outside), c.outside);
    bool swapped = false;
    core::faults().onCall(core::FsOp::SetAttributes, c.named, [&] {
        if (c.kind == testkit::LinkKind::Hard)
            drives.swapForHardLink(c.named, Outside);
        else
            drives.swapForLink(c.named, Outside);
        swapped = true;
    }, c.nth);

    (this->*c.run)();

    EXPECT_TRUE(swapped);
    EXPECT_EQ(testkit::marksOf(drives.native(Outside)), c.outside);
    EXPECT_EQ(drives.read(Outside), "o");
}

INSTANTIATE_TEST_SUITE_P(
    Sites, SwapTable,
    ::testing::Values(
        // Read-only cleared before the copy: the link is replaced by the copy.
        SwapCase{"CopyOverAReadOnlyTarget", Dst, 1, {0444, "2"}, &SwappedLinkTest::copy},
        // The old attributes put back after the copy failed.
        SwapCase{"RestoreAfterAFailedCopy", Dst, 2, {0644, std::nullopt}, &SwappedLinkTest::failedCopy},
        // Read-only cleared before a file in a tree is deleted: the link goes.
        SwapCase{"DeleteATree", InTree, 1, {0444, "2"}, &SwappedLinkTest::deleteTree},
        // A hard link to a read-only file elsewhere in the target's place:
        // another file, which keeps its flag, so the copy fails.
        SwapCase{"CopyOverAReadOnlyTargetHardLink", Dst, 1, {0444, "2"}, &SwappedLinkTest::refusedCopy,
                 testkit::LinkKind::Hard},
        SwapCase{"RestoreAfterAFailedCopyHardLink", Dst, 2, {0644, std::nullopt}, &SwappedLinkTest::failedCopy,
                 testkit::LinkKind::Hard}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Emptying every drive's trash while E:, whose trash holds files and a
// folder tree, is a share that stops answering: before the emptying starts,
// or once its first entry is gone. A lagging drive held for the rest of the
// test, so that nothing passes by E: answering.
#include "app/fileops/trashemptying/TrashEmptying.h"
#include "app/fileops/trashemptying/TrashRows.h"

#include "app/fileops/engine/OperationThread.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/ShareHeldCancel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace std::chrono_literals;
using trash::EmptyingOutcome;
using trash::TrashRow;

namespace {

struct HeldCase {
    const char* name;
    // The entry of E: whose deletion finds E: held; none: held from the start.
    const char* heldAt;
    bool cancelPressed;  // once E: holds a request
    EmptyingOutcome::Kind kind;
    QString notReady;
    QStringList gone;
    std::vector<std::string> leftInE;            // while E: is still held
    std::vector<std::string> leftOnceItAnswers;  // the held request answered, nothing more
    // The cancel may come before the first of gone: E:, held from the
    // start, may hold a request left of the listing (its folder's release)
    // before the emptying reaches E:.
    bool cancelMayComeFirst = false;
};

// The order of every drive: the folders (c:old, e:tree), then the files
// (c:note.txt, e:e1.txt, e:e2.txt, e:e3.txt).
const HeldCase heldCases[] = {
    {"HeldFromTheStartIsPassedOver",
     nullptr,
     false,
     EmptyingOutcome::Emptied,
     QStringLiteral("E"),
     {"c:|old", "c:|note.txt"},
     {"e1.txt", "e2.txt", "e3.txt", "tree"},
     {"e1.txt", "e2.txt", "e3.txt", "tree"}},
    {"HeldFromTheStartAndCancelled",
     nullptr,
     true,
     EmptyingOutcome::Cancelled,
     QString(),
     {"c:|old"},
     {"e1.txt", "e2.txt", "e3.txt", "tree"},
     {"e1.txt", "e2.txt", "e3.txt", "tree"},
     true},
    {"HeldAfterItsFirstEntryAndCancelled",
     "E:\\TRASHQVL\\e1.txt",
     true,
     EmptyingOutcome::Cancelled,
     QString(),
     {"c:|old", "e:|tree", "c:|note.txt"},
     {"e1.txt", "e2.txt", "e3.txt"},
     {"e2.txt", "e3.txt"}},
};

class TrashEmptyingOnAHeldDrive : public ::testing::TestWithParam<HeldCase> {
protected:
    TrashEmptyingOnAHeldDrive()
    {
        ui::testApp();  // the window's events, which run while it waits
        drives.build({"C:\\TRASHQVL\\old\\a.txt=a", "C:\\TRASHQVL\\note.txt=n", "C:\\docs\\keep.txt=k"});
        const std::string trashE = share.backing() + "/TRASHQVL";
        std::filesystem::create_directories(trashE + "/tree/sub");
        std::filesystem::create_directories(share.backing() + "/docs");
        for (const std::string file : {"/tree/t.txt", "/tree/sub/s.txt", "/e1.txt", "/e2.txt", "/e3.txt"})
            std::ofstream(trashE + file) << "e";
        std::ofstream(share.backing() + "/docs/keep.txt") << "k";
    }
    ~TrashEmptyingOnAHeldDrive() override
    {
        core::faults().clear();
        share.release();
        fileops::waitForOperationThreadsToEnd();
        testkit::waitUntilLaneIdle(u'E');
    }

    std::vector<std::string> leftInE() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(share.backing() + "/TRASHQVL"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::LaggingDrive share{u'E'};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
    QStringList gone;
};

TEST_P(TrashEmptyingOnAHeldDrive, EndsWithoutWaitingForItAndTouchesNothingOutsideTheTrash)
{
    const HeldCase& c = GetParam();
    TAVO_REQUIRE_LAGGING(share);
    const testkit::NotReadyAfter shortly(300ms);
    // Listed while E: still answered, as the trash window lists it.
    const QList<TrashRow> rows = trash::emptyingOrder(
        trash::readTrashRows({QStringLiteral("c: [HOME]"), QStringLiteral("e: [SHARE]")}), QString());
    ASSERT_EQ(rows.size(), 6);

    testkit::ShareHeldCancel scene(share, progress);
    std::optional<testkit::ReleaseIfStuck> watch;
    if (!c.cancelPressed) {
        share.hold();
        watch.emplace(share, 5s);
    } else if (!c.heldAt) {
        scene.holdNow();
    } else {
        core::faults().onCall(core::FsOp::DeleteFile, QString::fromUtf8(c.heldAt), [&] { scene.holdNow(); });
    }
    fileops::OperationContext ctx(questions, progress);
    const EmptyingOutcome outcome =
        trash::emptyTrash(ctx, rows, [&](const TrashRow& row) { gone.append(row.drive() + u'|' + row.name); });
    scene.operationEnded();
    if (watch) {
        watch->stop();
        EXPECT_FALSE(watch->fired()) << "the emptying waited for E:";
    } else {
        ASSERT_TRUE(scene.taken()) << "the window never took the cancel";
        EXPECT_LT(scene.sincePressed(), 1s) << "the emptying waited for E:";
    }
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.notReady, c.notReady);
    EXPECT_FALSE(ctx.CancelRequested);
    if (c.cancelMayComeFirst && gone.isEmpty()) {
        EXPECT_TRUE(drives.exists("C:\\TRASHQVL\\old"));
    } else {
        EXPECT_EQ(gone, c.gone);
        EXPECT_FALSE(drives.exists("C:\\TRASHQVL\\old"));
    }
    EXPECT_EQ(drives.exists("C:\\TRASHQVL\\note.txt"), !c.gone.contains("c:|note.txt"));
    EXPECT_EQ(drives.read("C:\\docs\\keep.txt"), "k");
    EXPECT_EQ(leftInE(), c.leftInE);
    for (const QString& item : progress.items)
        EXPECT_TRUE(item.mid(1).startsWith(QStringLiteral(":\\TRASHQVL\\"), Qt::CaseInsensitive)) << item.toStdString();

    // E: answers again: a request left behind ends, and nothing else of E:
    // goes after the emptying has ended.
    share.release();
    fileops::waitForOperationThreadsToEnd();
    testkit::waitUntilLaneIdle(u'E');
    EXPECT_EQ(leftInE(), c.leftOnceItAnswers);
    EXPECT_TRUE(std::filesystem::exists(share.backing() + "/docs/keep.txt"));
}

INSTANTIATE_TEST_SUITE_P(Emptying, TrashEmptyingOnAHeldDrive, ::testing::ValuesIn(heldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace

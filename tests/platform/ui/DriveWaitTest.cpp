// The window's wait for a drive: events run meanwhile; a drive without a
// first answer is not ready; the user's new input ends the wait and is
// delivered after the waiting handler.
#include "UiTest.h"

#include "platform/ui/DriveWait.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using ui::DriveWaitEnd;

namespace {

// A drive request that stays unanswered until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void wait()
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
};

class DriveWaitTest : public UiTest {
protected:
    void SetUp() override { core::setNotReadyAfter(50ms); }
    void TearDown() override
    {
        UiTest::TearDown();
        gate.release();
        core::setNotReadyAfter(2000ms);
    }
    std::shared_ptr<core::DriveAnswer<int>> hungQuery(QChar letter)
    {
        return core::askDrive<int>(letter, std::function<int()>([this] {
                                       gate.wait();
                                       return 1;
                                   }));
    }
    Gate gate;
};

TEST_F(DriveWaitTest, AnAnswerThatComesAtOnceLetsNoEventRun)
{
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    auto answer = core::askDrive<int>(u'C', std::function<int()>([] { return 5; }));
    ASSERT_TRUE(answer->waitFor(10s));
    EXPECT_EQ(ui::waitForDrive(*answer), DriveWaitEnd::Answered);
    EXPECT_EQ(answer->value(), 5);
    EXPECT_FALSE(timerRan);
}

TEST_F(DriveWaitTest, EventsRunWhileTheDriveTakesItsTime)
{
    core::setNotReadyAfter(60s);
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++turns == 3)
            gate.release();
    });
    ticker.start(1);
    auto answer = hungQuery(u'E');
    EXPECT_EQ(ui::waitForDrive(*answer), DriveWaitEnd::Answered);
    EXPECT_GE(turns, 3);
    EXPECT_EQ(answer->value(), 1);
}

TEST_F(DriveWaitTest, ADriveWithoutAFirstAnswerIsNotReadyAndItsQueryIsAbandoned)
{
    auto answer = hungQuery(u'E');
    EXPECT_EQ(ui::waitForDrive(*answer), DriveWaitEnd::NotReady);
    EXPECT_TRUE(answer->abandoned());
    EXPECT_FALSE(answer->ended());
}

TEST_F(DriveWaitTest, ADriveThatKeepsAnsweringIsSlowNotUnready)
{
    auto answer =
        core::askDrive<int>(u'F', std::function<int(core::DriveAnswer<int>&)>([this](core::DriveAnswer<int>& self) {
                                self.notePartAnswer();
                                gate.wait();
                                return 9;
                            }));
    // Opened well after the not-ready time has passed.
    QTimer::singleShot(4 * core::notReadyAfter(), [this] { gate.release(); });
    EXPECT_EQ(ui::waitForDrive(*answer), DriveWaitEnd::Answered);
    EXPECT_EQ(answer->value(), 9);
}

TEST_F(DriveWaitTest, AClickEndsTheWaitAndReachesItsButtonOnlyAfterTheWaitingHandler)
{
    core::setNotReadyAfter(60s);
    QPushButton button(QStringLiteral("c:"));
    button.show();
    std::vector<QString> order;
    QObject::connect(&button, &QPushButton::clicked, [&] { order.push_back(QStringLiteral("click")); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    auto answer = hungQuery(u'E');
    const DriveWaitEnd end = ui::waitForDrive(*answer);
    order.push_back(QStringLiteral("wait ended"));
    EXPECT_EQ(end, DriveWaitEnd::Interrupted);
    EXPECT_TRUE(answer->abandoned());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("wait ended"), QStringLiteral("click")}));
}

TEST_F(DriveWaitTest, InputDuringALongOperationGoesThroughAndOnlyItsCancelEndsTheWait)
{
    core::setNotReadyAfter(60s);
    QPushButton cancel(QStringLiteral("中止"));
    cancel.show();
    bool cancelRequested = false;
    QObject::connect(&cancel, &QPushButton::clicked, [&] { cancelRequested = true; });
    QTimer::singleShot(0, [&] { QTest::mouseClick(&cancel, Qt::LeftButton); });
    auto answer = hungQuery(u'E');
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    rules.cancelled = [&] { return cancelRequested; };
    EXPECT_EQ(ui::waitForDrive(*answer, rules), DriveWaitEnd::Interrupted);
    EXPECT_TRUE(cancelRequested);
}

TEST_F(DriveWaitTest, ARefusedQueryIsNotReadyAtOnce)
{
    // Hold every thread of the lane past the not-ready time, then ask again.
    std::vector<std::shared_ptr<core::DriveAnswer<int>>> stuck;
    for (int i = 0; i < core::LaneThreads; ++i)
        stuck.push_back(hungQuery(u'G'));
    while (core::laneThreadsBusy(u'G') < core::LaneThreads
           || std::chrono::steady_clock::now() - stuck.back()->startedAt() < 2 * core::notReadyAfter())
        std::this_thread::sleep_for(5ms);
    auto again = hungQuery(u'G');
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(ui::waitForDrive(*again), DriveWaitEnd::NotReady);
    EXPECT_LT(std::chrono::steady_clock::now() - before, core::notReadyAfter());
}

}  // namespace

// The window's wait for a drive: events run meanwhile; a drive without a
// first answer is not ready; the user's new input ends the wait and is
// delivered after the waiting handler.
#include "UiTest.h"

#include "platform/ui/DriveWait.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <optional>
#include <vector>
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

// A button that notes every release of a mouse button over it.
class ReleaseNoted : public QPushButton {
public:
    explicit ReleaseNoted(std::function<void()> noted) : QPushButton(QStringLiteral("c:")), noted(std::move(noted)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        noted();
        QPushButton::mouseReleaseEvent(event);
    }

private:
    std::function<void()> noted;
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
        return core::askDrive<int>(letter, std::function<int()>([gate = gateOwner] {
                                       gate->wait();
                                       return 1;
                                   }));
    }
    // Lane threads may still be leaving the gate when the test ends: they
    // hold it too.
    std::shared_ptr<Gate> gateOwner = std::make_shared<Gate>();
    Gate& gate = *gateOwner;
};

TEST_F(DriveWaitTest, AnAnswerThatComesAtOnceLetsNoEventRun)
{
    bool timerRan = false;
    // The timer goes with the test: it must not fire in a later one.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { timerRan = true; });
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
    auto answer = core::askDrive<int>(
        u'F', std::function<int(core::DriveAnswer<int>&)>([gate = gateOwner](core::DriveAnswer<int>& self) {
            self.notePartAnswer();
            gate->wait();
            return 9;
        }));
    // Opened well after the not-ready time has passed.
    QTimer::singleShot(4 * core::notReadyAfter(), [gate = gateOwner] { gate->release(); });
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
    QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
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
    QTimer::singleShot(0, &cancel, [&] { QTest::mouseClick(&cancel, Qt::LeftButton); });
    auto answer = hungQuery(u'E');
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    rules.cancelled = [&] { return cancelRequested; };
    EXPECT_EQ(ui::waitForDrive(*answer, rules), DriveWaitEnd::Interrupted);
    EXPECT_TRUE(cancelRequested);
}

// A change the user asked for: its outcome is waited for whatever the user
// clicks meanwhile, and the click is refused, never run later.
TEST_F(DriveWaitTest, ForAChangeAClickNeitherEndsTheWaitNorReachesItsButton)
{
    core::setNotReadyAfter(60s);
    int clicks = 0;
    ReleaseNoted button([&] { ++clicks; });
    button.show();
    QTimer::singleShot(0, &button, [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        gate.release();
    });
    auto answer = hungQuery(u'E');
    EXPECT_EQ(ui::waitForDrive(*answer, ui::changeWaitRules()), DriveWaitEnd::Answered);
    EXPECT_EQ(answer->value(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
}

// A window that notes the close boxes it is given.
class CloseNoted : public QWidget {
public:
    explicit CloseNoted(std::function<void()> noted) : noted(std::move(noted)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        noted();
        event->ignore();
    }

private:
    std::function<void()> noted;
};

// The close box stays live: it ends the wait and reaches its window once
// the waiting handler has returned.
TEST_F(DriveWaitTest, ForAChangeACloseBoxEndsTheWaitAndReachesItsWindowAfterIt)
{
    core::setNotReadyAfter(60s);
    std::vector<QString> order;
    CloseNoted window([&] { order.push_back(QStringLiteral("close")); });
    window.show();
    QTimer::singleShot(0, &window, [&] {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(&window, &close);  // as the window system delivers it
    });
    auto answer = hungQuery(u'E');
    EXPECT_EQ(ui::waitForDrive(*answer, ui::changeWaitRules()), DriveWaitEnd::Interrupted);
    order.push_back(QStringLiteral("wait ended"));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("wait ended"), QStringLiteral("close")}));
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
    // Refused when asked, so the wait has nothing to wait for.
    ASSERT_TRUE(again->refused());
    core::setNotReadyAfter(60s);
    EXPECT_EQ(ui::waitForDrive(*again), DriveWaitEnd::NotReady);
}

// ---- several drives asked together ----

TEST_F(DriveWaitTest, DrivesAskedTogetherEachKeepTheirAnswerAndAHungOneIsNotReady)
{
    core::setNotReadyAfter(500ms);
    const QStringList drives = {QStringLiteral("c: [HOME]"), QStringLiteral("e: [SHARE]"), QString(),
                                QStringLiteral("d: [ROOT]")};
    const std::vector<std::optional<QString>> answers =
        ui::askDrivesAndWait<QString>(drives, [gate = gateOwner](const QString& drive, core::LaneQuery&) {
            if (drive.startsWith(u'e'))
                gate->wait();
            return drive.left(2).toUpper();
        });
    EXPECT_EQ(answers, (std::vector<std::optional<QString>>{QStringLiteral("C:"), std::nullopt, std::nullopt,
                                                            QStringLiteral("D:")}));
}

// Two drives that hang cost one not-ready time, not two: they are asked at
// once, and the second wait finds its drive already past its time.
TEST_F(DriveWaitTest, HungDrivesAskedTogetherAreNotReadyAfterOneNotReadyTime)
{
    core::setNotReadyAfter(300ms);
    const auto before = std::chrono::steady_clock::now();
    const std::vector<std::optional<int>> answers = ui::askDrivesAndWait<int>(
        {QStringLiteral("e:"), QStringLiteral("f:")}, [gate = gateOwner](const QString&, core::LaneQuery&) {
            gate->wait();
            return 1;
        });
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2 * core::notReadyAfter());
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{std::nullopt, std::nullopt}));
}

// Input that does not end a wait (a release) is held over every wait of
// the group: it reaches its widget only after the waiting handler, not in
// the turns of the event loop that the next wait runs.
TEST_F(DriveWaitTest, InputHeldInOneWaitOfAGroupReachesItsWidgetOnlyAfterTheLastWait)
{
    core::setNotReadyAfter(300ms);
    std::vector<QString> order;
    ReleaseNoted button([&] { order.push_back(QStringLiteral("release")); });
    button.show();
    auto never = std::make_shared<Gate>();
    auto first = hungQuery(u'E');
    auto next = core::askDrive<int>(u'F', std::function<int()>([never] {
                                        never->wait();
                                        return 2;
                                    }));
    QTimer::singleShot(0, &button, [&] {
        QTest::mouseRelease(&button, Qt::LeftButton);
        gate.release();
    });
    const std::vector<DriveWaitEnd> ends = ui::waitForDrives({first.get(), next.get()});
    order.push_back(QStringLiteral("waits ended"));
    never->release();
    EXPECT_EQ(ends, (std::vector<DriveWaitEnd>{DriveWaitEnd::Answered, DriveWaitEnd::NotReady}));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("waits ended"), QStringLiteral("release")}));
}

TEST_F(DriveWaitTest, AClickEndsTheWaitForEveryDriveStillUnansweredAndKeepsTheAnswersThatCame)
{
    core::setNotReadyAfter(60s);
    QPushButton button(QStringLiteral("c:"));
    button.show();
    auto answered = core::askDrive<int>(u'C', std::function<int()>([] { return 3; }));
    ASSERT_TRUE(answered->waitFor(10s));
    auto e = hungQuery(u'E');
    auto f = hungQuery(u'F');
    QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    EXPECT_EQ(
        ui::waitForDrives({e.get(), answered.get(), f.get()}),
        (std::vector<DriveWaitEnd>{DriveWaitEnd::Interrupted, DriveWaitEnd::Answered, DriveWaitEnd::Interrupted}));
    EXPECT_TRUE(f->abandoned());
}

}  // namespace

// Drive lanes: a drive's short queries run on threads of that drive, so a
// drive that stops answering holds only its own queries.
#include "platform/core/DriveLanes.h"

#include <QString>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A drive request that the test answers when it likes, as a hung share
// answers when it comes back.
class Gate {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitUntilWaiting(int n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= n; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

class DriveLanesTest : public testing::Test {
protected:
    void SetUp() override { core::setNotReadyAfter(20ms); }
    void TearDown() override
    {
        gate.open();
        core::setNotReadyAfter(2000ms);
    }
    // Fills every thread of the drive's lane with a query stuck at the gate.
    std::vector<std::shared_ptr<core::DriveAnswer<int>>> holdLane(QChar letter)
    {
        std::vector<std::shared_ptr<core::DriveAnswer<int>>> stuck;
        for (int i = 0; i < core::LaneThreads; ++i)
            stuck.push_back(core::askDrive<int>(letter, std::function<int()>([gate = gateOwner] {
                                                    gate->wait();
                                                    return 1;
                                                })));
        gate.waitUntilWaiting(core::LaneThreads);
        return stuck;
    }
    // Lane threads may still be leaving the gate when the test ends: they
    // hold it too.
    std::shared_ptr<Gate> gateOwner = std::make_shared<Gate>();
    Gate& gate = *gateOwner;
};

TEST_F(DriveLanesTest, AQueryAnswersOnItsDrivesLane)
{
    auto answer = core::askDrive<QString>(u'K', std::function<QString()>([] { return QStringLiteral("K:\\"); }));
    ASSERT_TRUE(answer->waitFor(10s));
    EXPECT_FALSE(answer->refused());
    EXPECT_EQ(answer->value(), QStringLiteral("K:\\"));
}

TEST_F(DriveLanesTest, AHungDriveHoldsNoOtherDrivesQuery)
{
    auto stuck = holdLane(u'L');
    auto other = core::askDrive<int>(u'M', std::function<int()>([] { return 7; }));
    ASSERT_TRUE(other->waitFor(10s));
    EXPECT_EQ(other->value(), 7);
    for (const auto& query : stuck)
        EXPECT_FALSE(query->ended());
}

TEST_F(DriveLanesTest, AQueryOfALaneWhoseThreadsAreAllStuckIsRefusedAtOnceAndNeverRuns)
{
    auto stuck = holdLane(u'N');
    // Stuck: every thread has waited longer than a drive may take.
    while (std::chrono::steady_clock::now() - stuck.back()->startedAt() < 3 * core::notReadyAfter())
        std::this_thread::sleep_for(5ms);
    std::atomic<bool> ran{false};
    auto refused = core::askDrive<int>(u'n', std::function<int()>([&ran] {
                                           ran = true;
                                           return 2;
                                       }));
    EXPECT_TRUE(refused->ended());
    EXPECT_TRUE(refused->refused());
    EXPECT_FALSE(refused->value().has_value());
    EXPECT_EQ(core::laneThreadsBusy(u'N'), core::LaneThreads);
    gate.open();
    for (const auto& query : stuck)
        ASSERT_TRUE(query->waitFor(10s));
    EXPECT_FALSE(ran);
}

TEST_F(DriveLanesTest, AQueryBehindBusyButAnsweringThreadsWaitsItsTurn)
{
    // Threads busy for less than the not-ready time are a slow drive: the
    // query queues and is answered once a thread is free.
    core::setNotReadyAfter(60s);
    auto busy = holdLane(u'P');
    auto queued = core::askDrive<int>(u'P', std::function<int()>([] { return 3; }));
    EXPECT_FALSE(queued->refused());
    gate.open();
    ASSERT_TRUE(queued->waitFor(10s));
    EXPECT_EQ(queued->value(), 3);
}

TEST_F(DriveLanesTest, AQueryThatThrowsEndsWithoutAnAnswer)
{
    auto answer = core::askDrive<int>(u'Q', std::function<int()>([]() -> int { throw std::runtime_error("gone"); }));
    ASSERT_TRUE(answer->waitFor(10s));
    EXPECT_FALSE(answer->refused());
    EXPECT_FALSE(answer->value().has_value());
}

}  // namespace

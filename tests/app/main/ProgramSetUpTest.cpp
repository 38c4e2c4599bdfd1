// The program's end after its event loop: a thread that a drive holds (a
// search's, a long operation's, a drive lane's) is never waited for, and the
// process ends within 2 s of the loop's end whatever its teardown meets.
#include "app/main/ProgramSetUp.h"

#include "app/fileops/engine/OperationContext.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/tools/search/SearchWorkers.h"

#include "platform/core/DriveLanes.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A request a drive holds: whoever makes it waits until the test lets it
// go, or at most Deadline, so that a test that waits for it fails instead
// of hanging.
class HeldRequest {
public:
    static constexpr auto Deadline = std::chrono::seconds(5);

    void makeIt()
    {
        std::unique_lock lock(s->mutex);
        s->made = true;
        s->changed.notify_all();
        s->changed.wait_for(lock, Deadline, [this] { return s->released; });
    }
    void waitUntilMade()
    {
        std::unique_lock lock(s->mutex);
        s->changed.wait_for(lock, Deadline, [this] { return s->made; });
    }
    void release()
    {
        std::lock_guard lock(s->mutex);
        s->released = true;
        s->changed.notify_all();
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool made = false, released = false;
    };
    std::shared_ptr<Shared> s = std::make_shared<Shared>();
};

class HeldSearchJob : public SearchJob {
public:
    explicit HeldSearchJob(HeldRequest request) : request(std::move(request)) {}
    void run(const StopFlag&) override { request.makeIt(); }
    HeldRequest request;
};

// Each starts a thread of the program that the request holds, as a
// cancelled search, a long operation or a drive's lane leaves it, and
// returns a wait for that thread's end once the request is let go.
struct HeldThreadCase {
    const char* name;
    std::function<std::function<void()>(HeldRequest&)> start;
};

const HeldThreadCase heldThreadCases[] = {
    {"ACancelledSearch",
     [](HeldRequest& request) -> std::function<void()> {
         {
             SearchWorkers workers(1);
             workers.start(std::make_shared<HeldSearchJob>(request));
             request.waitUntilMade();
         }  // the search gives up its workers, as a cancelled one does
         return [] { SearchWorkers::waitForAllThreadsToEnd(); };
     }},
    {"AnOperationCancelledAroundIt",
     [](HeldRequest& request) -> std::function<void()> {
         testkit::ScriptedQuestions questions;
         fileops::ProgressSink progress;
         fileops::OperationContext ctx(questions, progress);
         ctx.CancelRequested = true;
         EXPECT_FALSE(fileops::runOffWindowThread(ctx, [request](fileops::WindowLink&) mutable { request.makeIt(); }));
         return [] { fileops::waitForOperationThreadsToEnd(); };
     }},
    {"ADriveLane",
     [](HeldRequest& request) -> std::function<void()> {
         auto answer = core::askDrive<int>(u'E', std::function<int()>([request]() mutable {
                                               request.makeIt();
                                               return 0;
                                           }));
         request.waitUntilMade();
         return [answer] { answer->waitFor(HeldRequest::Deadline); };
     }},
};

class HeldThread : public ::testing::TestWithParam<HeldThreadCase> {};

TEST_P(HeldThread, IsSeenRunningUntilItsRequestIsLetGo)
{
    EXPECT_FALSE(driveThreadsRunning());
    HeldRequest request;
    const std::function<void()> waitForTheEnd = GetParam().start(request);
    EXPECT_TRUE(driveThreadsRunning());
    request.release();
    waitForTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Threads, HeldThread, ::testing::ValuesIn(heldThreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of a program run in a child process: how long from the end of its
// loop to its exit, and its exit status.
struct Ended {
    Clock::duration took{};
    int status = -1;
};

Ended endInAChild(const std::function<void()>& program)
{
    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        program();
        ::_exit(99);  // never reached: the program ends itself
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {Clock::now() - started, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(ProgramEnd, NeverWaitsForASearchThreadThatADriveHolds)
{
    const Ended ended = endInAChild([] {
        HeldRequest request;
        {
            SearchWorkers workers(1);
            workers.start(std::make_shared<HeldSearchJob>(request));
            request.waitUntilMade();
        }
        // What the teardown would meet: a wait for the search's threads.
        std::atexit([] { SearchWorkers::waitForAllThreadsToEnd(); });
        std::exit(endProgram(3));
    });
    EXPECT_LT(ended.took, std::chrono::seconds(2));
    EXPECT_EQ(ended.status, 3);
}

TEST(ProgramEnd, EndsWithin2SecondsWhateverTheTeardownMeets)
{
    const Ended ended = endInAChild([] {
        const int code = endProgram(4);
        // A teardown that waits for a thread held by a request, as a join
        // at shutdown would.
        HeldRequest request;
        std::thread([request]() mutable { request.makeIt(); }).join();
        std::exit(code);
    });
    EXPECT_LT(ended.took, std::chrono::seconds(2));
    EXPECT_EQ(ended.status, 4);
}

}  // namespace

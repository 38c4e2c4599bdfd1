/*
 * Runs slow drive work on worker threads while the window's thread waits with its events running.
 * A step hands calls back through WindowLink: onWindow posts one and blocks, waitForCall picks it
 * up, and callRun lets the step go on, with one mutex and one condition variable serving both
 * sides. A cancelled step gets a grace and is then left behind, detached; runToEndOffWindowThread
 * looks at no cancel and detaches its thread from the start. Both count their threads in one
 * shared tally.
 */
#include "app/fileops/engine/OperationThread.h"

#include "app/fileops/engine/OperationContext.h"

#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace fileops {

namespace {

using Clock = std::chrono::steady_clock;

// How often the waiting window looks at the step, its calls and the cancel.
constexpr auto LookEvery = std::chrono::milliseconds(5);

struct LiveThreads {
    std::mutex mutex;
    std::condition_variable fewer;
    int count = 0;
};

LiveThreads& liveThreads()
{
    // Never destroyed: a thread left behind may end after the statics.
    static auto* live = new LiveThreads;
    return *live;
}

// The window's events, as a yield lets them run; not through the dialog
// service, so that the operation's own yields keep their count and order.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

void operationThreadStarted()
{
    LiveThreads& live = liveThreads();
    const std::lock_guard lock(live.mutex);
    ++live.count;
}

void operationThreadEnded()
{
    LiveThreads& live = liveThreads();
    const std::lock_guard lock(live.mutex);
    --live.count;
    live.fewer.notify_all();
}

void waitForOperationThreadsToEnd() { waitForOperationThreadsAtMost(0); }

void waitForOperationThreadsAtMost(int count)
{
    LiveThreads& live = liveThreads();
    std::unique_lock lock(live.mutex);
    live.fewer.wait(lock, [&live, count] { return live.count <= count; });
}

int operationThreadsAlive()
{
    LiveThreads& live = liveThreads();
    const std::lock_guard lock(live.mutex);
    return live.count;
}

WindowLink::WindowLink(std::shared_ptr<CancelFlag> cancel, Clock::time_point lastTurn)
    : cancel_(std::move(cancel)), lastTurn_(lastTurn)
{}

bool WindowLink::onWindow(const std::function<void()>& call)
{
    std::unique_lock lock(mutex_);
    if (leftBehind_)
        return false;
    // Only the address is kept: the function belongs to the caller, which stays blocked here until
    // the call has run or the step is left behind.
    call_ = &call;
    callRun_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return callRun_ || leftBehind_; });
    // Read before the reset below. A call that threw on the window's thread is never marked as
    // run, so it comes back as false too.
    const bool ran = callRun_;
    call_ = nullptr;
    callRun_ = false;
    return ran;
}

bool WindowLink::stopRequested()
{
    {
        const std::lock_guard lock(mutex_);
        if (leftBehind_)
            return true;
    }
    // Asked with the mutex let go, because this can block as long as the cancel question is open,
    // and the window's side needs the mutex.
    return cancel_->waitWhileHeld();
}

bool WindowLink::leftBehind()
{
    const std::lock_guard lock(mutex_);
    return leftBehind_;
}

bool WindowLink::turnDue(int64_t aheadMs)
{
    // Under the lock: once left behind, the step never reaches the dialog
    // service, which may be gone with the operation's window.
    const std::lock_guard lock(mutex_);
    if (leftBehind_)
        return false;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastTurn_).count();
    return ui::yieldDue(since + aheadMs);
}

const std::function<void()>* WindowLink::waitForCall(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    // Testing callRun_ keeps a call from being run twice: after callRun, call_ stays set until the
    // step wakes and clears it.
    changed_.wait_for(lock, wait, [this] { return ended_ || (call_ && !callRun_); });
    return !ended_ && call_ && !callRun_ ? call_ : nullptr;
}

void WindowLink::callRun(Clock::time_point lastYield)
{
    {
        const std::lock_guard lock(mutex_);
        callRun_ = true;
        lastTurn_ = lastYield;
    }
    changed_.notify_all();
}

void WindowLink::end(std::exception_ptr failure)
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = std::move(failure);
    }
    changed_.notify_all();
}

void WindowLink::leaveBehind()
{
    {
        const std::lock_guard lock(mutex_);
        leftBehind_ = true;
    }
    changed_.notify_all();
}

bool runOffWindowThread(OperationContext& ctx, std::function<void(WindowLink&)> step)
{
    auto link =
        std::make_shared<WindowLink>(ctx.sharedCancel(), Clock::now() - std::chrono::milliseconds(ctx.msSinceYield()));
    // Counted before the thread exists, so that a wait on the count cannot slip past a thread that
    // has not begun to run.
    operationThreadStarted();
    std::thread worker([link, step = std::move(step)]() mutable {
        std::exception_ptr failure;
        try {
            step(*link);
        } catch (...) {
            failure = std::current_exception();
        }
        // What the step holds (open folders) goes before its end is told.
        step = nullptr;
        link->end(failure);
        operationThreadEnded();
    });
    // When the wait first saw the operation cancelled; none while it is not.
    Clock::time_point cancelSeen{};
    for (;;) {
        if (const std::function<void()>* call = link->waitForCall(LookEvery)) {
            try {
                (*call)();
            } catch (...) {
                // The step is blocked in onWindow: leaving it behind wakes it with false, and
                // detaching lets the exception out without waiting for the step to finish.
                // Destroying a std::thread that is still joinable would terminate the program.
                link->leaveBehind();
                worker.detach();
                throw;
            }
            // The call may have yielded, so the step's turnDue gets the fresh time.
            link->callRun(Clock::now() - std::chrono::milliseconds(ctx.msSinceYield()));
            continue;
        }
        {
            const std::lock_guard lock(link->mutex_);
            if (link->ended_)
                break;
        }
        letEventsRun();
        if (!ctx.CancelRequested) {
            // The flag can be cleared again; a later cancel then starts a full grace of its own.
            cancelSeen = {};
            continue;
        }
        // A cancel first seen at 1000 ms leaves the step behind at the first look from 1150 ms on,
        // unless it ends before that.
        if (cancelSeen == Clock::time_point{})
            cancelSeen = Clock::now();
        else if (Clock::now() - cancelSeen >= CancelGrace) {
            link->leaveBehind();
            worker.detach();
            return false;
        }
    }
    worker.join();
    // Read without the lock, since the worker has been joined.
    if (link->failure_)
        std::rethrow_exception(link->failure_);
    return true;
}

bool runToEndOffWindowThread(std::function<void()> call)
{
    struct Run {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr failure;
    };
    // Shared with the thread, which may outlive this function when the event loop is ended early.
    auto run = std::make_shared<Run>();
    operationThreadStarted();
    std::thread([run, call = std::move(call)]() mutable {
        std::exception_ptr failure;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        call = nullptr;
        {
            const std::lock_guard lock(run->mutex);
            run->done = true;
            run->failure = std::move(failure);
        }
        run->ended.notify_all();
        operationThreadEnded();
    }).detach();
    const auto done = [&run] {
        const std::lock_guard lock(run->mutex);
        return run->done;
    };
    if (QCoreApplication::instance()) {
        // An event loop of its own, not yields: the program's end (the main
        // window's close box) ends it as it ends every loop.
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        // The worker never touches the loop; this timer looks at done every 5 ms on the waiting
        // thread instead.
        look.start(LookEvery);
        if (!done())
            loop.exec();
    } else {
        // With no application there are no events to run, so this waits until the call is done,
        // however long it takes.
        std::unique_lock lock(run->mutex);
        run->ended.wait(lock, [&run] { return run->done; });
    }
    const std::lock_guard lock(run->mutex);
    // The loop can also end with the program, so its return alone does not prove that the call has
    // finished.
    if (!run->done)
        return false;
    if (run->failure)
        std::rethrow_exception(run->failure);
    return true;
}

}  // namespace fileops

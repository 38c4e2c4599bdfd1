#pragma once
// A step of a long operation that works on a drive (a folder tree's walk
// and deletion, one file's copy) runs on a thread of the operation's own,
// never on the window's thread: a drive that stops answering then holds
// that thread in its request, and the window goes on painting and taking
// the progress window's cancel.
//
// The window's thread waits for the step with its events running, and does
// for it what only the window's thread may do: the progress, the yields and
// the questions, which the step hands over through its WindowLink and waits
// for, so that they come in the order they would on one thread.
//
// After the operation's cancel the window waits at most CancelGrace for the
// step to stop. A step still held by its drive then is left behind: the
// operation ends, and the step ends on its own when the drive answers,
// touching nothing of the operation but what it holds shared (its cancel
// flag, its placed files): it stops at its next look at the cancel, and a
// copy removes its own temporary file. Its thread is never joined.
#include "app/fileops/engine/CancelFlag.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace fileops {

class OperationContext;

// How long the window waits, once the operation is cancelled, for a step
// under way to stop: cancel answers within 250 ms whatever a drive does.
inline constexpr auto CancelGrace = std::chrono::milliseconds(150);

// The step's way to the window's thread.
class WindowLink {
public:
    WindowLink(std::shared_ptr<CancelFlag> cancel, std::chrono::steady_clock::time_point lastTurn);
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // Runs call on the window's thread and returns once it has run; false,
    // without running it, once the operation has left the step behind. The
    // call may use the operation (its context, questions and progress):
    // nothing else the step does may.
    bool onWindow(const std::function<void()>& call);
    // Whether the step is to stop: the operation's cancel (it waits while the
    // cancel question is open), or the operation has left it behind.
    bool stopRequested();
    // Whether the operation has ended without the step.
    bool leftBehind();
    // Whether the window is due its turn now (the dialog service's pace,
    // from the operation's last yield), aheadMs sooner for a step about to
    // take long; never once the step is left behind.
    bool turnDue(int64_t aheadMs = 0);

private:
    friend bool runOffWindowThread(OperationContext& ctx, std::function<void(WindowLink&)> step);

    // The window's side.
    const std::function<void()>* waitForCall(std::chrono::milliseconds wait);
    // The call has run; the window last yielded at lastYield.
    void callRun(std::chrono::steady_clock::time_point lastYield);
    void end(std::exception_ptr failure);
    void leaveBehind();

    const std::shared_ptr<CancelFlag> cancel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* call_ = nullptr;
    bool callRun_ = false;
    bool ended_ = false;
    bool leftBehind_ = false;
    std::exception_ptr failure_;
    std::chrono::steady_clock::time_point lastTurn_;  // the operation's last yield
};

// Runs step on a thread of the operation's own while the window's thread
// waits as above. True once the step has ended (what it threw is thrown
// here); false when the operation's cancel left it behind. A step that may
// be left behind holds what it works on by value or shared, never a
// reference to the caller's objects (but inside the calls it hands to the
// window, which run only while the caller waits).
bool runOffWindowThread(OperationContext& ctx, std::function<void(WindowLink&)> step);

// One short call of an operation on a drive (a look at a target, a
// rename, a folder made) run as runOffWindowThread runs a step, for a
// caller on the window's thread; empty when the operation's cancel left it
// behind. The call holds what it works on by value or shared: once left
// behind it may end after the caller has gone.
template <class T>
std::optional<T> offWindowThread(OperationContext& ctx, std::function<T()> call)
{
    auto value = std::make_shared<std::optional<T>>();
    if (!runOffWindowThread(ctx, [value, call = std::move(call)](WindowLink&) { *value = call(); }))
        return std::nullopt;
    return std::move(*value);
}

// A long call that has no cancel (the support library's work on a whole
// file) on a thread of its own, while the window's thread runs its events:
// the operation's guard refuses other commands, so that only the close box
// acts. True once the call has ended (what it threw is thrown here); false
// when the program's end left it behind: it ends on its own when its drive
// answers, holding what it works on by value or shared.
bool runToEndOffWindowThread(std::function<void()> call);

// The same for a call with an answer: empty when the program's end left it behind.
template <class T>
std::optional<T> toEndOffWindowThread(std::function<T()> call)
{
    auto value = std::make_shared<std::optional<T>>();
    if (!runToEndOffWindowThread([value, call = std::move(call)] { *value = call(); }))
        return std::nullopt;
    return std::move(*value);
}

// Counts the operations' threads, the copy threads among them, from their
// start to their end.
void operationThreadStarted();
void operationThreadEnded();
// Waits until every thread of every operation has ended (tests: after a
// step was left behind and its drive let go).
void waitForOperationThreadsToEnd();
// Waits until no more than count of them are alive (tests: only the ones
// that a drive holds are left once an operation has ended).
void waitForOperationThreadsAtMost(int count);
// Threads of operations that have not ended yet: once no operation runs,
// those left behind in a drive's request.
int operationThreadsAlive();

}  // namespace fileops

/*
 * Blocks the thread that makes a chosen file-service call until release() or the deadline, and
 * tells the test how far it got. The flags held, released and answered live in a shared block
 * under one mutex, and changed wakes the waiters on both sides. The helpers below run code on the
 * window's thread while the call is held.
 */
#include "tests/testkit/StuckCall.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace testkit {

StuckCall::StuckCall(core::FsOp op, const QString& path, int nth)
{
    // The action keeps its own reference to the shared state, because the held thread may wake
    // after the StuckCall is gone.
    const std::shared_ptr<Shared> s = shared_;
    core::faults().onCall(
        op, path,
        [s] {
            std::function<void()> action;
            {
                std::lock_guard lock(s->mutex);
                s->held = true;
                // Copied out and run without the lock, so that the action may itself call held()
                // or release(), which take the same mutex.
                action = s->whenHeld;
            }
            s->changed.notify_all();
            if (action)
                action();
            std::unique_lock lock(s->mutex);
            // A release() made before the call arrives counts as well: the condition is already
            // true and the wait returns at once.
            s->changed.wait_for(lock, Deadline, [&] { return s->released; });
            s->answered = true;
        },
        nth);
}

StuckCall::~StuckCall() { release(); }

void StuckCall::whenHeld(std::function<void()> action)
{
    std::lock_guard lock(shared_->mutex);
    shared_->whenHeld = std::move(action);
}

bool StuckCall::waitUntilHeld()
{
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, Deadline, [&] { return shared_->held; });
}

bool StuckCall::held() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->held;
}

bool StuckCall::answered() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->answered;
}

void StuckCall::release()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->released = true;
    }
    shared_->changed.notify_all();
}

void postToWindowThread(std::function<void()> action)
{
    // Queued even when called on the window's own thread, so the action waits for the event loop
    // instead of running inside this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
}

ReleaseOnTheWindowsTurn::ReleaseOnTheWindowsTurn(StuckCall& stuck, std::function<void()> whileHeld)
{
    QObject::connect(&timer_, &QTimer::timeout, [this, &stuck, whileHeld = std::move(whileHeld)] {
        // Looked at about once a millisecond. If the deadline let the call go first, answered() is
        // true and turned_ stays false.
        if (!stuck.held() || stuck.answered())
            return;
        timer_.stop();
        turned_ = true;
        if (whileHeld)
            whileHeld();
        stuck.release();
    });
    timer_.start(1);
}

}  // namespace testkit

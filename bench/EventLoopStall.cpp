/*
 * Finds how long work holds up the event loop: a 1 ms timer stamps the turns, work runs as a
 * queued call in that same loop, and the widest gap between stamps is returned.
 */
#include "EventLoopStall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace bench {

double longestStall(const std::function<void()>& work, int turnsAfter)
{
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    bool done = false;
    QTimer::singleShot(0, [&] {
        work();
        done = true;
    });
    clock.start();
    tick.start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int i = 0; i < turnsAfter; ++i)
        QCoreApplication::processEvents();
    // Counts the gap still open at the end, which no tick has closed.
    longest = std::max(longest, clock.nsecsElapsed() - last);
    tick.stop();
    return double(longest) / 1e6;
}

}  // namespace bench

#pragma once
// Helpers for tests of what waits for a drive: a short not-ready time for one
// test (NotReadyAfter), and the wait until a drive's lane has given its late
// answers (waitUntilLaneIdle).
#include "platform/core/DriveLanes.h"

#include <QChar>

#include <chrono>
#include <thread>

namespace testkit {

// Returns once no thread of the drive's lane is busy (at most 10 s): the
// late answers of its queries have been given, and what they did is done.
inline void waitUntilLaneIdle(QChar letter)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!letter.isNull() && core::laneThreadsBusy(letter) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A drive's not-ready time for one test: short, so that a test of a drive
// that does not answer need not wait the program's 2 s.
class NotReadyAfter {
public:
    explicit NotReadyAfter(std::chrono::milliseconds wait) : before_(core::notReadyAfter())
    {
        core::setNotReadyAfter(wait);
    }
    ~NotReadyAfter() { core::setNotReadyAfter(before_); }
    NotReadyAfter(const NotReadyAfter&) = delete;
    NotReadyAfter& operator=(const NotReadyAfter&) = delete;

private:
    std::chrono::milliseconds before_;
};

}  // namespace testkit

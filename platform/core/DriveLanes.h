#pragma once
// A drive's short queries for the windows (has entries, sub-folder probes,
// free space, one path's attributes, the trash folder) run on that drive's
// lane: a few threads of its own. A share that stops answering then holds
// only its own lane, never the window's thread nor another drive's queries.
//
// A lane's threads are never joined: one that the kernel holds in an
// unanswered request stays behind until the drive answers (or the process
// ends), and its late answer goes nowhere. When every thread of a lane is
// stuck, a further query of that drive is refused at once, so repeated
// clicks on a hung drive never pile up threads.
#include <QChar>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace core {

// How long a drive may take to give a query its first answer before the
// drive counts as not ready. 2 s by default; tests set it short.
std::chrono::milliseconds notReadyAfter();
void setNotReadyAfter(std::chrono::milliseconds wait);

// One query on a lane, as its asker sees it: whether it has answered yet,
// and when it began.
class LaneQuery {
public:
    virtual ~LaneQuery() = default;
    // Answered, refused or failed: nothing more will come.
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    // The lane was full of stuck queries: the query never ran.
    bool refused() const { return refused_.load(std::memory_order_acquire); }
    // A first answer came: the end, or a first part of a longer answer
    // (rows coming in). A drive that gives one is slow, not unready.
    bool answered() const { return ended() || partAnswered_.load(std::memory_order_acquire); }
    // For a query that answers in parts: a first part has come.
    void notePartAnswer() { partAnswered_.store(true, std::memory_order_release); }
    // Whether it ended within `wait`; for askers that may block (workers, tests).
    bool waitFor(std::chrono::milliseconds wait);
    std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
    // Set by the asker when it no longer wants the answer; a query that
    // answers in parts stops at its next part.
    void abandon() { abandoned_.store(true, std::memory_order_release); }
    bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }

protected:
    virtual void run() = 0;

private:
    friend class DriveLane;
    void finish(bool refused);

    std::atomic<bool> ended_{false};
    std::atomic<bool> refused_{false};
    std::atomic<bool> partAnswered_{false};
    std::atomic<bool> abandoned_{false};
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable endedSignal_;
};

template <class T>
class DriveAnswer : public LaneQuery {
public:
    explicit DriveAnswer(std::function<T(DriveAnswer&)> query) : query_(std::move(query)) {}
    // The answer once ended; nullopt when refused or when the query threw.
    const std::optional<T>& value() const { return value_; }

protected:
    void run() override
    {
        try {
            value_ = query_(*this);
        } catch (...) {
            value_.reset();
        }
    }

private:
    std::function<T(DriveAnswer&)> query_;
    std::optional<T> value_;
};

// Queues a query on the lane of drive `letter` (any case). A refused one
// comes back ended and refused.
void runOnLane(QChar letter, const std::shared_ptr<LaneQuery>& query);

template <class T>
std::shared_ptr<DriveAnswer<T>> askDrive(QChar letter, std::function<T(DriveAnswer<T>&)> query)
{
    auto answer = std::make_shared<DriveAnswer<T>>(std::move(query));
    runOnLane(letter, answer);
    return answer;
}

template <class T>
std::shared_ptr<DriveAnswer<T>> askDrive(QChar letter, std::function<T()> query)
{
    return askDrive<T>(letter,
                       std::function<T(DriveAnswer<T>&)>([q = std::move(query)](DriveAnswer<T>&) { return q(); }));
}

// Threads a lane may run at once: enough for a tree's probes and a list's
// free-space query side by side, few enough that a hung share holds little.
inline constexpr int LaneThreads = 4;

// How many of a lane's threads are busy now (for tests and benches).
int laneThreadsBusy(QChar letter);

}  // namespace core

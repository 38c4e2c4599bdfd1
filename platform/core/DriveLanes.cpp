#include "platform/core/DriveLanes.h"

#include <deque>
#include <list>
#include <map>
#include <thread>
#include <vector>

namespace core {

namespace {

std::atomic<int64_t> gNotReadyMs{2000};

// An idle thread leaves its lane after this long, so that a drive used
// once keeps no threads.
constexpr auto IdleThreadLife = std::chrono::seconds(30);

}  // namespace

std::chrono::milliseconds notReadyAfter() { return std::chrono::milliseconds(gNotReadyMs.load()); }
void setNotReadyAfter(std::chrono::milliseconds wait) { gNotReadyMs.store(wait.count()); }

bool LaneQuery::waitFor(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    return endedSignal_.wait_for(lock, wait, [this] { return ended(); });
}

void LaneQuery::finish(bool refused)
{
    std::lock_guard lock(mutex_);
    refused_.store(refused, std::memory_order_release);
    ended_.store(true, std::memory_order_release);
    endedSignal_.notify_all();
}

// The threads and queue of one drive. Lanes live as long as the process
// (they are never destroyed): a thread left behind in the kernel may come
// back to its lane at any time, even while the process exits.
class DriveLane {
public:
    void run(const std::shared_ptr<LaneQuery>& query)
    {
        std::unique_lock lock(mutex_);
        if (idle_ == 0 && threads_ >= LaneThreads && allStuck()) {
            lock.unlock();
            query->finish(true);
            return;
        }
        queue_.push_back(query);
        if (idle_ > 0) {
            work_.notify_one();
            return;
        }
        if (threads_ < LaneThreads) {
            ++threads_;
            std::thread([this] { serve(); }).detach();
        }
    }

    int busy()
    {
        std::lock_guard lock(mutex_);
        return threads_ - idle_;
    }

private:
    // Every busy thread has been on its query longer than a drive may take
    // to answer.
    bool allStuck() const
    {
        if (running_.size() < size_t(LaneThreads))
            return false;
        const auto now = std::chrono::steady_clock::now();
        for (const auto& started : running_)
            if (now - started < notReadyAfter())
                return false;
        return true;
    }

    void serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            const bool got = work_.wait_for(lock, IdleThreadLife, [this] { return !queue_.empty(); });
            --idle_;
            if (!got) {
                --threads_;
                return;
            }
            std::shared_ptr<LaneQuery> query = std::move(queue_.front());
            queue_.pop_front();
            const auto mark = running_.insert(running_.end(), std::chrono::steady_clock::now());
            lock.unlock();
            if (!query->abandoned())
                query->run();
            query->finish(false);
            query.reset();
            lock.lock();
            running_.erase(mark);
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::shared_ptr<LaneQuery>> queue_;
    std::list<std::chrono::steady_clock::time_point> running_;
    int threads_ = 0;
    int idle_ = 0;
};

namespace {

DriveLane& laneOf(QChar letter)
{
    static std::mutex mutex;
    static auto* lanes = new std::map<char16_t, DriveLane*>();
    std::lock_guard lock(mutex);
    DriveLane*& lane = (*lanes)[letter.toUpper().unicode()];
    if (!lane)
        lane = new DriveLane();
    return *lane;
}

}  // namespace

void runOnLane(QChar letter, const std::shared_ptr<LaneQuery>& query) { laneOf(letter).run(query); }

int laneThreadsBusy(QChar letter) { return laneOf(letter).busy(); }

}  // namespace core

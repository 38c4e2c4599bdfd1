#include "app/tools/search/SearchWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Worker threads alive in the process, over all searches.
struct LiveThreads {
    std::mutex mutex;
    std::condition_variable none;
    int count = 0;

    void add(int n)
    {
        const std::lock_guard lock(mutex);
        count += n;
        if (count == 0)
            none.notify_all();
    }
};

LiveThreads& liveThreads()
{
    // Never destroyed: a worker may still end after the program's statics.
    static auto* live = new LiveThreads;
    return *live;
}

}  // namespace

struct SearchWorkers::Shared {
    std::mutex mutex;
    std::condition_variable work;    // a job queued, or the search gave up
    std::condition_variable ended;   // a job ended
    std::deque<std::shared_ptr<SearchJob>> queue;
    std::vector<std::shared_ptr<SearchJob>> running;
    int maxThreads = 1;
    int threads = 0;
    int idle = 0;
    bool abandoned = false;
};

SearchWorkers::SearchWorkers(int threads) : shared_(std::make_shared<Shared>())
{
    shared_->maxThreads = std::max(1, threads);
}

SearchWorkers::~SearchWorkers() { abandon(); }

int SearchWorkers::threadsForThisMachine()
{
    // The processors this process may run on (a container or taskset may
    // allow fewer than the machine has).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? CPU_COUNT(&allowed)
                               : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 2, 64);
}

void SearchWorkers::start(std::shared_ptr<SearchJob> job)
{
    Shared& s = *shared_;
    const std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(job));
    if (static_cast<int>(s.queue.size()) > s.idle && s.threads < s.maxThreads)
        addThread();
    else
        s.work.notify_one();
}

void SearchWorkers::addThread()
{
    Shared& s = *shared_;
    ++s.threads;
    liveThreads().add(1);
    try {
        std::thread(serve, shared_).detach();
    } catch (const std::system_error&) {
        // The job waits for a thread that can be had: the next start or
        // wait tries again, and the search stays cancellable meanwhile.
        --s.threads;
        liveThreads().add(-1);
    }
}

void SearchWorkers::runJob(SearchJob& job)
{
    try {
        job.run(job.stop_);
    } catch (...) {
        // Nothing may leave a worker thread (no memory, no library); the
        // results stay as far as the job got, and a content test's answer
        // starts as a failure.
    }
    job.ended_.store(true, std::memory_order_release);
}

void SearchWorkers::serve(std::shared_ptr<Shared> shared)
{
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    for (;;) {
        ++s.idle;
        s.work.wait(lock, [&s] { return s.abandoned || !s.queue.empty(); });
        --s.idle;
        if (s.abandoned)
            break;
        std::shared_ptr<SearchJob> job = std::move(s.queue.front());
        s.queue.pop_front();
        s.running.push_back(job);
        lock.unlock();
        runJob(*job);
        lock.lock();
        s.running.erase(std::find(s.running.begin(), s.running.end(), job));
        s.ended.notify_all();
    }
    --s.threads;
    lock.unlock();
    // The last reference to the search's state may go with this thread.
    shared.reset();
    liveThreads().add(-1);
}

bool SearchWorkers::waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds wait)
{
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (s.threads == 0 && !s.queue.empty())
        addThread();
    return s.ended.wait_for(lock, wait, ready);
}

void SearchWorkers::abandon()
{
    Shared& s = *shared_;
    const std::lock_guard lock(s.mutex);
    s.abandoned = true;
    for (const std::shared_ptr<SearchJob>& job : s.queue)
        job->stop_.raise();
    for (const std::shared_ptr<SearchJob>& job : s.running)
        job->stop_.raise();
    s.queue.clear();
    s.work.notify_all();
}

void SearchWorkers::waitForAllThreadsToEnd()
{
    LiveThreads& live = liveThreads();
    std::unique_lock lock(live.mutex);
    live.none.wait(lock, [&live] { return live.count == 0; });
}

int SearchWorkers::threadsAlive()
{
    LiveThreads& live = liveThreads();
    const std::lock_guard lock(live.mutex);
    return live.count;
}

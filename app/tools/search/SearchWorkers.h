#pragma once
// A search's own few threads. Jobs run on them in the order they are
// started; the search takes their results on its own thread, waiting for
// one no longer than it chooses. Abandoning the workers raises the stop of
// every job not yet ended, drops those not yet begun and never waits: a job
// under way ends on its own thread (at its next look at the stop), and no
// one reads its result.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Raised when no one wants a job's result any more; long jobs look at it
// between their steps.
class StopFlag {
public:
    void raise() { raised_.store(true, std::memory_order_relaxed); }
    bool raised() const { return raised_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> raised_{false};
};

class SearchJob {
public:
    virtual ~SearchJob() = default;
    // Runs on a worker thread; the job's results are read once ended() is true.
    virtual void run(const StopFlag& stop) = 0;
    bool ended() const { return ended_.load(std::memory_order_acquire); }

private:
    friend class SearchWorkers;
    StopFlag stop_;
    std::atomic<bool> ended_{false};
};

class SearchWorkers {
public:
    // At most `threads` jobs run at once; threads start as jobs come.
    explicit SearchWorkers(int threads);
    // Abandons what is left.
    ~SearchWorkers();
    SearchWorkers(const SearchWorkers&) = delete;
    SearchWorkers& operator=(const SearchWorkers&) = delete;

    // One thread per processor this process may use, at least two.
    static int threadsForThisMachine();

    void start(std::shared_ptr<SearchJob> job);
    // Waits until `ready` holds (it is asked whenever a job ends) or `wait`
    // has passed; returns ready().
    bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds wait);
    void abandon();

    // Waits until every worker thread of every search has ended (tests,
    // before they change what abandoned jobs may still read).
    static void waitForAllThreadsToEnd();
    // Worker threads of every search that have not ended yet: once no
    // search runs, those a drive holds in a request.
    static int threadsAlive();

private:
    struct Shared;
    // With the lock held.
    void addThread();
    static void serve(std::shared_ptr<Shared> shared);
    static void runJob(SearchJob& job);

    std::shared_ptr<Shared> shared_;
};

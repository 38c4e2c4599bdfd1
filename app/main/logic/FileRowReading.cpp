#include "app/main/logic/FileRowReading.h"

FileRowReading::FileRowReading(FileRowReader reader, QString folderPrefix, QString pattern, int mask,
                               std::function<void(FileRowList&)> prepare)
{
    thread_ = std::thread([this, reader = std::move(reader), folderPrefix = std::move(folderPrefix),
                           pattern = std::move(pattern), mask, prepare = std::move(prepare)] {
        FileRowList rows;
        std::exception_ptr failure;
        try {
            rows = reader(folderPrefix, pattern, mask, stop_);
            if (prepare && !stop_)
                prepare(rows);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        rows_ = std::move(rows);
        failure_ = failure;
        done_ = true;
        ended_.notify_all();
    });
}

FileRowReading::~FileRowReading()
{
    stop_ = true;
    thread_.join();
}

bool FileRowReading::waitFor(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, wait, [this] { return done_; });
}

FileRowList FileRowReading::take()
{
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return done_; });
    if (failure_)
        std::rethrow_exception(failure_);
    return std::move(rows_);
}

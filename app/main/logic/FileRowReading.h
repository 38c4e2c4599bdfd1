#pragma once
// One folder's file rows read on a thread of its own, so that the window
// keeps painting and taking input while a large folder is read. The owner
// polls or waits for the end and then takes the rows (or the reader's
// failure, rethrown). Dropping a reading stops it: the reader is told to
// stop and the thread is joined, which takes at most one entry's read.
#include "app/main/logic/FileRowSource.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class FileRowReading {
public:
    // The reader runs with its own copy of the arguments. prepare, when
    // given, runs on the reading thread after the reader (the list's sort).
    FileRowReading(FileRowReader reader, QString folderPrefix, QString pattern, int mask,
                   std::function<void(FileRowList&)> prepare = {});
    ~FileRowReading();
    FileRowReading(const FileRowReading&) = delete;
    FileRowReading& operator=(const FileRowReading&) = delete;

    // True once the reading has ended; waits at most `wait` for it.
    bool waitFor(std::chrono::milliseconds wait);
    // After the end: the rows, or the reader's failure.
    FileRowList take();

private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    FileRowList rows_;
    std::exception_ptr failure_;
    std::thread thread_;
};

#pragma once
// One folder's file rows read on its drive's lane (core::runOnLane), so
// that the window keeps painting and taking input while a large folder or
// a slow drive is read, and a drive that stops answering holds only its
// own lane. The owner polls: it takes the rows read so far while a slow
// reading goes on, and the rest (or the reader's failure, rethrown) at the
// end. Dropping a reading asks it to stop and never waits for it: a reading
// held in the kernel by a drive that does not answer is left behind, and
// what it reads later goes nowhere.
#include "app/main/logic/FileRowSource.h"

#include <chrono>
#include <memory>
#include <vector>

class FileRowReading {
public:
    // The reader runs with its own copy of the arguments, on the lane of the
    // prefix's drive. prepare, when given, runs on the lane after the reader
    // (the list's sort), unless rows were taken while it read.
    FileRowReading(FileRowReader reader, QString folderPrefix, QString pattern, int mask,
                   std::function<void(FileRowList&)> prepare = {});
    ~FileRowReading();
    FileRowReading(const FileRowReading&) = delete;
    FileRowReading& operator=(const FileRowReading&) = delete;

    // True once the reading has ended; waits at most `wait` for it.
    bool waitFor(std::chrono::milliseconds wait);
    // The drive gave no first answer within core::notReadyAfter(), or its
    // lane refused the reading: the drive is not ready.
    bool notReady() const;
    // The reading has gone on for a while since the drive first answered,
    // and its rows come slowly (a slow drive, not a large folder of a fast
    // one): its rows should show as they come.
    bool slow() const;
    // The rows read since the last call; from the first call on, prepare is
    // not run and the rows come in the reader's order.
    std::vector<FileRow> takeRowsSoFar();
    // After the end: the rows not taken yet with the totals of all, or the
    // reader's failure.
    FileRowList take();

private:
    class Lane;
    std::shared_ptr<Lane> lane_;
};

#include "app/main/logic/FileRowReading.h"

#include "platform/core/DriveLanes.h"

#include <exception>
#include <mutex>

namespace {

// A reading that has not ended after this long may be a slow one...
constexpr std::chrono::milliseconds SlowAfter{250};
// ...when it hands fewer rows than this each second: a fast drive reads a
// large folder many times faster, and then the list's order is worked out
// on the lane (prepare) rather than on the window's thread.
constexpr int64_t SlowRowsPerSecond = 10000;

}  // namespace

// The reading as its lane runs it. The lane and the owner share it; the
// owner may go at any time, the lane only when the reader returns.
class FileRowReading::Lane : public core::LaneQuery {
public:
    Lane(FileRowReader reader, QString folderPrefix, QString pattern, int mask,
         std::function<void(FileRowList&)> prepare)
        : reader_(std::move(reader)),
          folderPrefix_(std::move(folderPrefix)),
          pattern_(std::move(pattern)),
          mask_(mask),
          prepare_(std::move(prepare))
    {}

    void stop()
    {
        stop_ = true;
        abandon();
    }

    int64_t rowsRead()
    {
        std::lock_guard lock(mutex_);
        return rowsRead_;
    }

    std::vector<FileRow> takeRowsSoFar()
    {
        std::lock_guard lock(mutex_);
        if (preparing_)
            return {};
        handedOn_ = true;
        return std::exchange(rows_, {});
    }

    FileRowList take()
    {
        while (!waitFor(std::chrono::hours(1))) {}
        std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
        FileRowList list;
        list.rows = std::exchange(rows_, {});
        list.totalBytes = totalBytes_;
        list.unreadable = unreadable_;
        return list;
    }

protected:
    void run() override
    {
        try {
            FileRowList last = reader_(folderPrefix_, pattern_, mask_, stop_,
                                       [this](std::vector<FileRow>&& part) { keep(std::move(part)); });
            keep(std::move(last.rows));
            finish(last);
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
    }

private:
    void keep(std::vector<FileRow>&& part)
    {
        notePartAnswer();
        std::lock_guard lock(mutex_);
        rowsRead_ += int64_t(part.size());
        if (rows_.empty())
            rows_ = std::move(part);
        else
            rows_.insert(rows_.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }

    void finish(const FileRowList& last)
    {
        std::unique_lock lock(mutex_);
        totalBytes_ = last.totalBytes;
        unreadable_ = last.unreadable;
        if (handedOn_ || !prepare_ || stop_)
            return;
        preparing_ = true;
        FileRowList all;
        all.rows = std::exchange(rows_, {});
        lock.unlock();
        prepare_(all);
        lock.lock();
        rows_ = std::move(all.rows);
    }

    const FileRowReader reader_;
    const QString folderPrefix_;
    const QString pattern_;
    const int mask_;
    const std::function<void(FileRowList&)> prepare_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_;
    std::vector<FileRow> rows_;  // read and not taken yet
    int64_t rowsRead_ = 0;
    int64_t totalBytes_ = 0;
    bool unreadable_ = false;
    bool handedOn_ = false;  // rows were taken while the reading went on
    bool preparing_ = false;
    std::exception_ptr failure_;
};

FileRowReading::FileRowReading(FileRowReader reader, QString folderPrefix, QString pattern, int mask,
                               std::function<void(FileRowList&)> prepare)
{
    const QChar drive = folderPrefix.isEmpty() ? QChar() : folderPrefix.at(0);
    lane_ = std::make_shared<Lane>(std::move(reader), std::move(folderPrefix), std::move(pattern), mask,
                                   std::move(prepare));
    core::runOnLane(drive, lane_);
}

FileRowReading::~FileRowReading() { lane_->stop(); }

bool FileRowReading::waitFor(std::chrono::milliseconds wait) { return lane_->waitFor(wait); }

bool FileRowReading::notReady() const
{
    if (lane_->refused())
        return true;
    return !lane_->answered() && std::chrono::steady_clock::now() - lane_->startedAt() >= core::notReadyAfter();
}

bool FileRowReading::slow() const
{
    if (lane_->ended())
        return false;
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lane_->startedAt());
    return took >= SlowAfter && lane_->rowsRead() * 1000 < SlowRowsPerSecond * took.count();
}

std::vector<FileRow> FileRowReading::takeRowsSoFar() { return lane_->takeRowsSoFar(); }

FileRowList FileRowReading::take() { return lane_->take(); }

#include "app/main/logic/FileRowReading.h"

#include "platform/core/DriveLanes.h"

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// A reading that goes on this long after its folder opened may be a slow
// one...
constexpr std::chrono::milliseconds SlowAfter{250};
// ...when it has handed fewer rows than this each second since: a fast
// drive reads a large folder many times faster (its time goes into reading
// the names), and then the list's order is worked out on the lane
// (prepare) rather than on the window's thread.
constexpr int64_t SlowRowsPerSecond = 10000;

std::vector<FileRow> joined(std::vector<std::vector<FileRow>>&& parts)
{
    if (parts.size() == 1)
        return std::move(parts.front());
    size_t count = 0;
    for (const auto& part : parts)
        count += part.size();
    std::vector<FileRow> rows;
    rows.reserve(count);
    for (auto& part : parts)
        rows.insert(rows.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    return rows;
}

}  // namespace

// The reading as its lane runs it. The lane and the owner share it; the
// owner may go at any time, the lane only when the reader returns. The
// owner's looks at its progress take no lock, and a part is kept as it
// came, so that a large folder's reading never holds the window.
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

    // The rows read since the drive first answered (the folder opened), and
    // how long ago that was; nothing before it answers.
    std::optional<std::pair<int64_t, std::chrono::steady_clock::duration>> rowsSinceAnswer() const
    {
        const int64_t answeredAt = answeredAt_.load(std::memory_order_acquire);
        if (answeredAt == 0)
            return std::nullopt;
        const auto since = std::chrono::steady_clock::now().time_since_epoch() - std::chrono::nanoseconds(answeredAt);
        return std::pair{rowsRead_.load(std::memory_order_relaxed), since};
    }

    std::vector<FileRow> takeRowsSoFar()
    {
        std::vector<std::vector<FileRow>> parts;
        {
            std::lock_guard lock(mutex_);
            if (preparing_)
                return {};
            handedOn_ = true;
            parts = std::exchange(parts_, {});
        }
        return joined(std::move(parts));
    }

    // Called after the end.
    FileRowList take()
    {
        while (!waitFor(std::chrono::hours(1))) {}
        std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
        FileRowList list;
        list.rows = joined(std::exchange(parts_, {}));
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
        int64_t unanswered = 0;
        answeredAt_.compare_exchange_strong(
            unanswered,
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count(),
            std::memory_order_release);
        rowsRead_.fetch_add(int64_t(part.size()), std::memory_order_relaxed);
        if (part.empty())
            return;
        std::lock_guard lock(mutex_);
        parts_.push_back(std::move(part));
    }

    // The rows of a reading that handed nothing on are put in one list, in
    // the list's order, here rather than on the window's thread.
    void finish(const FileRowList& last)
    {
        std::unique_lock lock(mutex_);
        totalBytes_ = last.totalBytes;
        unreadable_ = last.unreadable;
        if (handedOn_ || stop_)
            return;
        preparing_ = true;
        FileRowList all;
        std::vector<std::vector<FileRow>> parts = std::exchange(parts_, {});
        lock.unlock();
        all.rows = joined(std::move(parts));
        if (prepare_)
            prepare_(all);
        lock.lock();
        parts_.push_back(std::move(all.rows));
    }

    const FileRowReader reader_;
    const QString folderPrefix_;
    const QString pattern_;
    const int mask_;
    const std::function<void(FileRowList&)> prepare_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> rowsRead_{0};
    std::atomic<int64_t> answeredAt_{0};  // on the steady clock, in nanoseconds; 0 before

    std::mutex mutex_;
    std::vector<std::vector<FileRow>> parts_;  // read and not taken yet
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
    const auto since = lane_->rowsSinceAnswer();
    if (!since)
        return false;
    const auto [rows, took] = *since;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    return took >= SlowAfter && rows * 1000 < SlowRowsPerSecond * ms;
}

std::vector<FileRow> FileRowReading::takeRowsSoFar() { return lane_->takeRowsSoFar(); }

FileRowList FileRowReading::take() { return lane_->take(); }

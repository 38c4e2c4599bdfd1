#include "app/tools/search/SearchWalk.h"

#include "app/tools/common/NameKind.h"

#include "platform/core/DateTimeText.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/PseudoMounts.h"
#include "platform/core/WildcardPattern.h"

#include <QStringList>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Window events run at least this often, so the window repaints and the
// progress window's cancel is seen.
constexpr int64_t YieldEveryMs = 50;
// Per thread: listings started ahead of the folder in hand, and content
// tests started and not yet taken (the results that wait for the one
// before them).
constexpr int ListingsAheadPerThread = 4;
constexpr int ChecksPerThread = 64;

int64_t steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SearchResultRow rowOf(const QString& name, const QString& folder, const std::optional<core::FindData>& info)
{
    SearchResultRow row;
    row.name = name;
    row.folder = folder;
    row.size = QString::number(info ? info->size : 0);
    row.date = info ? core::dateTimeText(info->lastWriteTime) : QString();
    row.extension = kindTextOf(name);
    return row;
}

// What every listing of one search goes by. Shared with the jobs, which
// may end after the search.
struct ListingRules {
    core::WildcardPattern names;
    core::PseudoMounts pseudo;
    bool subFolders = true;
};

// One folder listed: the files whose names match, in the listing's order,
// and the folders below it to search.
class FolderListing : public SearchJob {
public:
    FolderListing(QString folder, std::shared_ptr<const ListingRules> rules)
        : folder(std::move(folder)), rules_(std::move(rules))
    {}

    void run(const StopFlag& stop) override
    {
        const ListingRules& rules = *rules_;
        // Links to folders are never entered, so a link loop ends nothing.
        auto listing = core::FindEnumeration::open(folder + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
        core::FindData entry;
        while (listing && !stop.raised() && listing->next(entry)) {
            if (entry.attributes & core::AttrDirectory) {
                if (rules.subFolders && !entry.isLink && entry.name != "." && entry.name != "..") {
                    QString sub = folder + u'\\' + QString::fromStdString(entry.name);
                    const std::optional<std::string> native = core::toNative(sub);
                    if (!native || !rules.pseudo.contains(*native))
                        subFolders.append(std::move(sub));
                }
                continue;
            }
            if (!rules.names.matches(entry.name))
                continue;
            files.append(QString::fromStdString(entry.name));
        }
    }

    const QString folder;
    QStringList files;
    QStringList subFolders;

private:
    std::shared_ptr<const ListingRules> rules_;
};

struct CheckRules {
    WordCheck check;
    QByteArray word;
    int32_t ignoreCase = 0;
};

// One file's content test, and its size and date when it holds the word.
class ContentCheck : public SearchJob {
public:
    ContentCheck(QString path, std::shared_ptr<const CheckRules> rules)
        : path(std::move(path)), rules_(std::move(rules))
    {}

    void run(const StopFlag& stop) override
    {
        answer = rules_->check(path, rules_->word, rules_->ignoreCase, stop);
        if (answer == 1 && !stop.raised())
            info = core::fileInfo(path);
    }

    const QString path;
    // Stays when the test cannot be made at all (no memory for it).
    int32_t answer = -2;
    std::optional<core::FindData> info;

private:
    std::shared_ptr<const CheckRules> rules_;
};

// The walk on the caller's thread: hands out listings and tests in walk
// order, takes their results in the same order, and yields meanwhile.
class Walk {
public:
    Walk(const SearchRequest& request, SearchObserver& observer, const WordCheck& wordCheck, MillisecondClock now,
         int threads)
        : observer_(observer),
          now_(std::move(now)),
          workers_(threads),
          listingsAhead_(ListingsAheadPerThread * threads),
          checksAwaited_(ChecksPerThread * threads)
    {
        listingRules_ = std::make_shared<const ListingRules>(ListingRules{
            core::WildcardPattern(u'*' + request.pattern + u'*'), core::PseudoMounts::current(), request.subFolders});
        if (!request.words.isEmpty())
            checkRules_ = std::make_shared<const CheckRules>(
                CheckRules{wordCheck, searchWordBytes(request.words, request.matchCase), request.matchCase ? 0 : 1});
    }

    const core::PseudoMounts& pseudoMounts() const { return listingRules_->pseudo; }

    SearchOutcome run(const QString& place)
    {
        folders_ = {place};
        lastYield_ = now_();
        for (;;) {
            startListings();
            if (std::optional<SearchOutcome> end = takeEndedChecks())
                return *end;
            if (!current_) {
                if (taken_ == folders_.size()) {
                    if (awaited_.empty())
                        return {SearchOutcome::Finished};
                } else {
                    if (announced_ == taken_ && !announce(folders_[taken_]))
                        return {SearchOutcome::Cancelled};
                    takeListing();
                }
            }
            if (current_ && !takeFiles())
                return {SearchOutcome::Cancelled};
            if (!waitForWork())
                return {SearchOutcome::Cancelled};
        }
    }

private:
    struct Awaited {
        std::shared_ptr<ContentCheck> check;
        QString name;
        QString folder;
    };

    // The folder is about to be searched: shown, and the user's cancel seen.
    bool announce(const QString& folder)
    {
        observer_.searchingFolder(folder);
        ++announced_;
        lastYield_ = now_();
        return !observer_.cancelRequested();
    }

    // Time since the last yield; a clock set back counts as due.
    int64_t sinceYield() const
    {
        const int64_t since = now_() - lastYield_;
        return since < 0 ? YieldEveryMs : since;
    }

    // Lets window events run; false when the user cancelled meanwhile.
    bool yieldNow()
    {
        observer_.yield();
        lastYield_ = now_();
        return !observer_.cancelRequested();
    }

    bool yieldWhenDue() { return sinceYield() < YieldEveryMs || yieldNow(); }

    void startListings()
    {
        while (asked_ < folders_.size() && static_cast<int>(listings_.size()) < listingsAhead_) {
            auto job = std::make_shared<FolderListing>(folders_[asked_++], listingRules_);
            listings_.push_back(job);
            workers_.start(std::move(job));
        }
    }

    // The next folder's listing, when it has ended; the folders below it
    // join the list at its end, so the walk stays breadth-first.
    void takeListing()
    {
        if (listings_.empty() || !listings_.front()->ended())
            return;
        current_ = std::move(listings_.front());
        listings_.pop_front();
        ++taken_;
        nextFile_ = 0;
        folders_.append(current_->subFolders);
        startListings();
    }

    // Rows for the files in hand, or their tests started while there is
    // room for more; false when the user cancelled meanwhile.
    bool takeFiles()
    {
        while (nextFile_ < current_->files.size()) {
            const QString& name = current_->files[nextFile_];
            const QString path = current_->folder + u'\\' + name;
            if (checkRules_) {
                if (static_cast<int>(awaited_.size()) >= checksAwaited_)
                    return true;
                auto check = std::make_shared<ContentCheck>(path, checkRules_);
                awaited_.push_back({check, name, current_->folder});
                workers_.start(std::move(check));
            } else {
                // Size and date are read for matches only.
                observer_.found(rowOf(name, current_->folder, core::fileInfo(path)));
            }
            ++nextFile_;
            if (!yieldWhenDue())
                return false;
        }
        current_.reset();
        return true;
    }

    // Rows of the tests that have ended, in walk order: a test still under
    // way holds back the ones after it.
    std::optional<SearchOutcome> takeEndedChecks()
    {
        while (!awaited_.empty() && awaited_.front().check->ended()) {
            const Awaited done = std::move(awaited_.front());
            awaited_.pop_front();
            const int32_t answer = done.check->answer;
            if (answer < 0)
                return SearchOutcome{SearchOutcome::ContentError, answer};
            if (answer > 0)
                observer_.found(rowOf(done.name, done.folder, done.check->info));
            if (!yieldWhenDue())
                return SearchOutcome{SearchOutcome::Cancelled};
        }
        return std::nullopt;
    }

    // Whether the walk can go on at once: the next test's answer or the
    // next folder's listing is there, or there is room for more tests.
    bool workIsReady() const
    {
        if (!awaited_.empty() && awaited_.front().check->ended())
            return true;
        if (current_)
            return static_cast<int>(awaited_.size()) < checksAwaited_;
        if (taken_ == folders_.size())
            return awaited_.empty();
        return announced_ == taken_ || (!listings_.empty() && listings_.front()->ended());
    }

    // Waits for the work the walk needs next, never past the next yield;
    // false when the user cancelled at that yield.
    bool waitForWork()
    {
        while (!workIsReady()) {
            const int64_t since = sinceYield();
            if (since < YieldEveryMs) {
                workers_.waitUntil([this] { return workIsReady(); }, std::chrono::milliseconds(YieldEveryMs - since));
                continue;
            }
            if (!yieldNow())
                return false;
        }
        return true;
    }

    SearchObserver& observer_;
    const MillisecondClock now_;
    int64_t lastYield_ = 0;
    SearchWorkers workers_;
    const int listingsAhead_;
    const int checksAwaited_;
    std::shared_ptr<const ListingRules> listingRules_;
    std::shared_ptr<const CheckRules> checkRules_;  // none: no content test

    // The folders to search, in order; the first `taken_` have been listed.
    QStringList folders_;
    qsizetype asked_ = 0;
    qsizetype announced_ = 0;
    qsizetype taken_ = 0;
    std::deque<std::shared_ptr<FolderListing>> listings_;  // started, not yet taken
    std::shared_ptr<FolderListing> current_;               // the folder whose files are in hand
    qsizetype nextFile_ = 0;
    std::deque<Awaited> awaited_;  // tests started, in walk order
};

}  // namespace

QByteArray searchWordBytes(const QString& words, bool matchCase)
{
    QByteArray bytes = words.toUtf8();
    if (!matchCase)
        for (char& c : bytes)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return bytes;
}

SearchOutcome runSearch(const SearchRequest& request, SearchObserver& observer, const WordCheck& wordCheck,
                        const MillisecondClock& clock, int threads)
{
    Walk walk(request, observer, wordCheck, clock ? clock : MillisecondClock(steadyMilliseconds),
              threads > 0 ? threads : SearchWorkers::threadsForThisMachine());
    const QString place = core::withoutTrailingBackslash(request.place);  // "C:\" -> "C:"
    // A place inside proc, sysfs and the like has nothing to find, and
    // reading its files may never end.
    if (const std::optional<std::string> native = core::toNative(place); native && walk.pseudoMounts().covers(*native))
        return {SearchOutcome::Finished};
    return walk.run(place);
}

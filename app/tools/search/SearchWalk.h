#pragma once
// The search beneath the search window: walks the place folder by folder
// with a folder list of its own, lists the files whose names match
// "*pattern*", tests their contents when a word is given, and hands each
// match on as a row. No widgets: the window supplies the progress label,
// the yields, the cancel and the content test.
//
// The folders are listed and the files' contents tested on a few threads of
// the search's own, several at once; the rows come out in the order of the
// walk all the same. The caller's thread only hands out that work, takes
// its results and yields: it never waits on a listing or a content test for
// longer than its next yield.
#include "app/tools/search/SearchResultRow.h"
#include "app/tools/search/SearchWorkers.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct SearchRequest {
    QString place;            // a folder path ("C:", "C:\", "C:\dir")
    QString pattern;          // matched as "*pattern*" by the wildcard rules
    QString words;            // empty: no content test
    bool matchCase = true;
    bool subFolders = true;
};

class SearchObserver {
public:
    virtual ~SearchObserver() = default;
    // A folder (no trailing "\") is about to be searched: show it and let
    // window events run.
    virtual void searchingFolder(const QString& folder) = 0;
    // Let window events run between files; the walk calls it at least every
    // 50 ms, also while the listings and tests it waits for go on.
    virtual void yield() = 0;
    // Whether the user cancelled; asked right after each of the two above.
    virtual bool cancelRequested() = 0;
    virtual void found(const SearchResultRow& row) = 0;
};

struct SearchOutcome {
    enum Kind {
        Finished,
        Cancelled,
        ContentError,   // the content test failed; error holds its result
    };
    Kind kind = Finished;
    int32_t error = 0;
};

// path, word (UTF-8 bytes) and a non-zero flag to ignore case; 1 holds the
// word, 0 not, negative: the test failed (the support library's word
// search). Called on the search's threads, several at once; once stop is
// raised the answer is not wanted, and a long test should give up.
using WordCheck = std::function<int32_t(const QString& path, const QByteArray& word, int32_t ignoreCase,
                                        const StopFlag& stop)>;
// Milliseconds of a steady clock; tests pass their own.
using MillisecondClock = std::function<int64_t()>;

// The word as the content test takes it: UTF-8, and with case ignored its
// ASCII letters upper-cased (the test folds only those in the file).
QByteArray searchWordBytes(const QString& words, bool matchCase);

// threads: how many listings and tests may run at once (0: one per processor).
SearchOutcome runSearch(const SearchRequest& request, SearchObserver& observer, const WordCheck& wordCheck,
                        const MillisecondClock& clock = {}, int threads = 0);

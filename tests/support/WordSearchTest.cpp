// The word search: the export through the binder, and the search directly
// with small chunks and staged memory shortage.
#include "app/fshelpbind/FshelpLibrary.h"
#include "WordSearch.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

// Searches files for a word and checks the answer: 1 for found, 0 for not found and negative
// values for a file that cannot be opened, a missing buffer or a stop. The export tests go through
// the shared library instance; the others drive the search object directly to set its chunk size,
// allocation gate or go-on check. Much of the data is laid out so that the word lies across two
// reads or behind many of them, where a match is easily lost.
FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

TEST(WordSearchExport, CaseTable)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", "some text that holds abc in it");
    drives.write("C:\\nul.txt", "head\0tail ABC"s);
    drives.write("C:\\empty.txt", "");
    const struct {
        const char* path;
        const char* word;
        int32_t ignoreCase;
        int32_t result;
    } cases[] = {
        {"C:\\t.txt", "ABC", 0, 0},
        {"C:\\t.txt", "ABC", 1, 1},
        {"C:\\t.txt", "abc", 1, 0},   // the word is used as given
        {"C:\\t.txt", "abc", 0, 1},
        {"C:\\t.txt", "HOLDS ABC", 7, 1},
        {"C:\\t.txt", "", 0, 1},
        {"C:\\nul.txt", "ABC", 0, 1},   // behind a NUL
        {"C:\\nul.txt", "TAIL", 1, 1},
        {"C:\\empty.txt", "a", 0, 0},
        {"C:\\empty.txt", "a", 1, 0},
        {"C:\\empty.txt", "", 0, 1},
        {"C:\\missing.txt", "a", 0, -1},
        {"C:\\missing.txt", "", 1, -1},
        {"Q:\\t.txt", "a", 0, -1},
        {"C:\\\xFF.txt", "a", 0, -1},
    };
    // The empty word is found even in an empty file, yet a missing file gives -1 for it too, so
    // opening the file comes first. Any nonzero ignoreCase counts as true, as the 7 shows.
    for (const auto& c : cases)
        EXPECT_EQ(lib().IncludeWordCheck(c.path, c.word, c.ignoreCase), c.result)
            << c.path << " / " << c.word << " / " << c.ignoreCase;
}

// A word spanning a read border, at the old chunk border and ours.
TEST(WordSearchExport, WordAcrossReadBorders)
{
    testkit::DriveFixture drives("C");
    for (size_t border : {size_t(65535), size_t(65536), size_t(128 << 10), size_t(256 << 10)}) {
        for (size_t before : {1, 3, 5}) {
            std::string text(border + 100, 'x');
            // The word starts 1, 3 or 5 bytes ahead of the border: with 65,536 and 3 it fills
            // 65,533 to 65,538, three bytes on each side.
            text.replace(border - before, 6, "needle");
            drives.write("C:\\b.txt", text);
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "needle", 0), 1) << border << " " << before;
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "NEEDLE", 1), 1) << border << " " << before;
            // Six bytes match and the seventh is an x, so a partial match carried over the border
            // must not count as found.
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "needles", 0), 0) << border << " " << before;
        }
    }
}

TEST(WordSearch, SmallChunksFindEveryPlacement)
{
    testkit::DriveFixture drives("C");
    const std::string word = "Wörd";   // five bytes
    // Chunks of 1 to 4 bytes are shorter than the word, so it is spread over at least two reads
    // wherever it stands.
    for (int64_t chunk : {1, 2, 3, 4, 5, 6, 9, 64}) {
        for (size_t at = 0; at <= 30; ++at) {
            // The filler is NUL bytes, so a search that treated the content as a C string would
            // miss the word at nearly every placement.
            std::string text(30, '\0');
            text.insert(at, word);
            drives.write("C:\\c.bin", text);
            fshelp::WordSearch exact;
            exact.setChunkBytes(chunk);
            EXPECT_EQ(exact.run("C:\\c.bin", word, false), 1) << chunk << " " << at;
            fshelp::WordSearch folded;
            folded.setChunkBytes(chunk);
            // Ignoring case changes only the ASCII letters of the file: örd becomes öRD with the
            // two bytes of ö kept. The word with Ö therefore differs in one byte and is not found.
            // The second run on the same object also shows that nothing is left over from the
            // first.
            EXPECT_EQ(folded.run("C:\\c.bin", "WöRD", true), 1) << chunk << " " << at;
            EXPECT_EQ(folded.run("C:\\c.bin", "WÖRD", true), 0) << chunk << " " << at;
        }
    }
}

TEST(WordSearch, NoBufferGivesMinusTwo)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", std::string(300000, 'x') + "end");
    fshelp::WordSearch search;
    std::vector<int64_t> tried;
    search.setAllocationGate([&](int64_t size) {
        tried.push_back(size);
        return false;
    });
    EXPECT_EQ(search.run("C:\\t.txt", "end", false), -2);
    ASSERT_FALSE(tried.empty());
    // Each request must be smaller than the one before, so the attempts come to an end when
    // nothing is granted.
    for (size_t i = 1; i < tried.size(); ++i)
        EXPECT_LT(tried[i], tried[i - 1]);
    // A smaller buffer still finds the word.
    fshelp::WordSearch small;
    // With less than 20,000 bytes of buffer the 300,003 bytes take many reads, and the word stands
    // at the very end.
    small.setAllocationGate([](int64_t size) { return size < 20000; });
    EXPECT_EQ(small.run("C:\\t.txt", "end", false), 1);
    EXPECT_EQ(small.run("C:\\t.txt", "", false), 1);
}

TEST(WordSearch, ReadErrorEndsLikeTheEnd)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", "abc");
    core::faults().failOn(core::FsOp::Read, "C:\\t.txt", core::FsError::Io);
    // The file opens, so the result is not -1; the failed read counts as the end of the file and
    // the word as not found.
    EXPECT_EQ(fshelp::WordSearch().run("C:\\t.txt", "abc", false), 0);
}

TEST(WordSearch, AGoOnThatSaysStopAbandonsTheFileBetweenReads)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\big.txt", std::string(1 << 20, 'x') + "needle");
    // 2^20 bytes are 256 reads of 4,096, and the six bytes of the word come with read 257. The
    // word is found there, so the check is not asked again. A stop at call 3 means that two reads
    // were made.
    struct Case {
        int stopAtCall;   // 0: never
        int32_t result;
        int calls;        // reads of 4 KiB: 257 hold the file, one more sees its end
    } cases[] = {{1, fshelp::WordSearch::Stopped, 1}, {3, fshelp::WordSearch::Stopped, 3}, {0, 1, 257}};
    for (const Case& c : cases) {
        fshelp::WordSearch search;
        search.setChunkBytes(4096);
        int calls = 0;
        // The counter is raised before the comparison, so it is never 0 and a stopAtCall of 0 lets
        // the search run to its result.
        search.setGoOn([&] { return ++calls != c.stopAtCall; });
        EXPECT_EQ(search.run("C:\\big.txt", "needle", false), c.result) << c.stopAtCall;
        EXPECT_EQ(calls, c.calls) << c.stopAtCall;
    }
}

// The export with its go-on callback: a check stopped inside a file of
// several reads, and one left to run.
TEST(WordSearchExport, TheGoOnCallbackStopsACheckInsideTheFile)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\big.txt", std::string(1 << 20, 'x') + "needle");
    struct Asked {
        int calls = 0;
        int stopAt = 0;
    };
    // Captures nothing, so it can be passed as a plain function pointer; its state travels through
    // the context pointer, which must point to an Asked. 0 means stop, any other answer here is 1.
    const auto goOn = [](void* context) -> int32_t {
        auto* asked = static_cast<Asked*>(context);
        return ++asked->calls == asked->stopAt ? 0 : 1;
    };
    Asked stopping{0, 2};
    // The second question is answered with stop, after one read, and the count of 2 shows that
    // nothing is asked after that.
    EXPECT_EQ(lib().IncludeWordCheckWhile("C:\\big.txt", "needle", 0, goOn, &stopping), -3);
    EXPECT_EQ(stopping.calls, 2);
    Asked running{0, 0};
    EXPECT_EQ(lib().IncludeWordCheckWhile("C:\\big.txt", "NEEDLE", 1, goOn, &running), 1);
    EXPECT_GT(running.calls, 2) << "asked before every read";
    // The callback is optional: a null one means that the check runs to its end.
    EXPECT_EQ(lib().IncludeWordCheckWhile("C:\\big.txt", "needle", 0, nullptr, nullptr), 1);
    EXPECT_EQ(lib().IncludeWordCheckWhile("C:\\none.txt", "needle", 0, goOn, &running), -1);
}

// Checks on many threads at once (the search's pool) answer as one at a
// time does; a fresh binding makes the threads bind the export together.
TEST(WordSearchExport, ChecksOnManyThreadsAtOnceAnswerAsOneAtATime)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", "some text that holds abc in it");
    drives.write("C:\\nul.txt", "head\0tail ABC"s);
    drives.write("C:\\empty.txt", "");
    std::string border(65536 + 100, 'x');
    // The word covers bytes 65,533 to 65,538, across the 65,536 border.
    border.replace(65533, 6, "needle");
    drives.write("C:\\border.txt", border);
    drives.write("C:\\large.txt", std::string(3 << 20, 'y') + "needle");
    drives.write("C:\\locked.txt", "needle");
    core::faults().failOn(core::FsOp::OpenRead, "C:\\locked.txt", core::FsError::AccessDenied);
    const struct {
        const char* path;
        const char* word;
        int32_t ignoreCase;
    } checks[] = {
        {"C:\\t.txt", "ABC", 0},        {"C:\\t.txt", "ABC", 1},      {"C:\\nul.txt", "ABC", 0},
        {"C:\\empty.txt", "a", 0},      {"C:\\empty.txt", "", 1},     {"C:\\border.txt", "needle", 0},
        {"C:\\border.txt", "NEEDLE", 1}, {"C:\\large.txt", "NEEDLE", 1}, {"C:\\large.txt", "needles", 0},
        {"C:\\missing.txt", "a", 0},    {"C:\\locked.txt", "needle", 0},
    };
    std::vector<int32_t> alone;
    for (const auto& c : checks)
        alone.push_back(lib().IncludeWordCheck(c.path, c.word, c.ignoreCase));
    // The single-threaded answers are checked against fixed values first, since agreement with a
    // wrong baseline would prove nothing.
    EXPECT_EQ(alone, (std::vector<int32_t>{0, 1, 1, 0, 1, 1, 1, 1, 0, -1, -1}));

    FshelpLibrary fresh(FshelpLibrary::libraryPath());
    constexpr int Threads = 8;
    constexpr int Rounds = 4;
    std::vector<std::vector<int32_t>> answers(Threads);
    // Holds the threads back until all eight have arrived, so that their first calls on the fresh
    // binding come close together.
    std::latch start(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            std::vector<int32_t> mine(std::size(checks));
            for (int round = 0; round < Rounds; ++round) {
                // Each thread starts at another check, so different files meet.
                for (size_t k = 0; k < std::size(checks); ++k) {
                    // With 11 checks, thread 7 goes 7, 8, 9, 10, 0 and so on to 6: another start,
                    // but each check once per round.
                    const size_t i = (k + static_cast<size_t>(t)) % std::size(checks);
                    const auto& c = checks[i];
                    const int32_t got = fresh.IncludeWordCheckWhile(c.path, c.word, c.ignoreCase, nullptr, nullptr);
                    // An answer that differs from the earlier round turns into -100, which no
                    // check returns. It then differs from later answers as well and stays, so a
                    // correct last round cannot hide the change.
                    mine[i] = round == 0 || mine[i] == got ? got : -100;
                }
            }
            // The outer vector has its full size before the threads start and each thread writes
            // its own element, so no lock is needed.
            answers[static_cast<size_t>(t)] = mine;
        });
    }
    for (std::thread& t : threads)
        t.join();
    // The fault on locked.txt has to last until all threads are joined, or late rounds would open
    // the file and find the word.
    core::faults().clear();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(answers[static_cast<size_t>(t)], alone) << "thread " << t;
}

}  // namespace

#pragma once
// One file's copy on a copy thread, held where its second chunk begins until
// the test lets it go; afterwards it tells whether the copy stood still at
// its operation's cancel flag (the cancel question is open) or went on to
// its third chunk. Staged through the fault injector's Write checks, which
// copyFile makes before every chunk, and the cancel flag's wait observer;
// nothing is timed but a deadline that fails a test instead of hanging it.
//
//   testkit::HeldCopy held(QStringLiteral("D:\\dst\\big.bin"));
//   progress.onItem = [&](int, const QString& item) {
//       if (item == QStringLiteral("C:\\src\\"))   // big.bin's copy is under way
//           held.cancelWhenHeld(progress, yes, [&] { /* what must hold while asked */ });
//   };
//
// The file must take at least three chunks (more than 16 MiB of data).
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace testkit {

class RecordingProgress;

class HeldCopy {
public:
    explicit HeldCopy(const QString& target);
    // Lets a copy that is still held go, and forgets the observer.
    ~HeldCopy();
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;

    // Waits until the copy thread has written the first chunk and is held
    // before the second.
    bool reachedSecondChunk();
    // Lets it go and waits until it either stands still at the cancel flag
    // (true) or begins its third chunk (false).
    bool letGoUntilItStandsStill();
    bool thirdChunkBegun() const;

    // The progress window's cancel, pressed once the copy is held: while its
    // question is open the copy is let go and must stand still at the flag
    // (a failure otherwise), whileStill runs, then the question is answered.
    void cancelWhenHeld(RecordingProgress& progress, bool yes, const std::function<void()>& whileStill = {});

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::thread::id copier;   // the thread that copies the file
        bool held = false, letGo = false, standing = false, third = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace testkit

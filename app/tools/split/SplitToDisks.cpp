#include "SplitToDisks.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/Logging.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/RestoreInfoFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"

#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace split {

SplitFailure splitFailureOf(int32_t result)
{
    switch (result) {
    case -1: return SplitFailure::NoBuffer;
    case -2: return SplitFailure::SourceNotOpened;
    case -3: return SplitFailure::PieceNotCreated;
    case -4: return SplitFailure::SourceNotRead;
    case -5: return SplitFailure::PieceNotWritten;
    case -6: return SplitFailure::Cancelled;
    default: return SplitFailure::Fault;
    }
}

SplitToDisks::SplitToDisks(FshelpLibrary& library, SplitQuestions& questions, QString programFolder)
    : library_(library), questions_(questions), programFolder_(std::move(programFolder))
{}

template <class Step>
std::optional<std::invoke_result_t<Step>> SplitToDisks::retrying(Step step)
{
    for (;;) {
        try {
            return step();
        } catch (const std::exception&) {
            core::logPassedOver(toolsLog(), "a split step");  // told as a drive not ready
            if (!questions_.askRetryDriveNotReady())
                return std::nullopt;
        }
    }
}

namespace {

// A short look at a path's drive, on that drive's lane while the window's
// events run: empty when the drive does not answer in time. The split runs
// under the main window's guard: input does not end the wait.
template <class T>
std::optional<T> lookOnDrive(const QString& path, std::function<T()> look)
{
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    return ui::askPathsDriveAndWait<T>(path, std::move(look), nullptr, rules);
}

// The restore program put on disk 1, in place of the one an earlier set
// left there.
bool placeProgram(const QString& from, const QString& program)
{
    core::CopyOptions replace;
    replace.replaceAgreed = true;
    replace.agreed = core::fileIdentity(program);
    return core::copyFile(from, program, replace) && core::makeRunnable(program);
}

// What the information file tells of the source: its attributes and its
// last-write time.
struct SourceStamp {
    uint32_t attributes = core::AttrArchive;
    int64_t lastWriteTime = 0;
};

SourceStamp sourceStampOf(const QString& source)
{
    SourceStamp stamp;
    const uint32_t attributes = core::getAttributes(source);
    if (attributes != 0xFFFFFFFFu)
        stamp.attributes = attributes;
    if (const auto stat = core::fileInfo(source))
        stamp.lastWriteTime = stat->lastWriteTime;
    return stamp;
}

// How the information file's write went.
struct InfoWrite {
    bool written = false;
    core::restoreinfo::WriteStep failed = core::restoreinfo::WriteStep::None;
};

// The library's next-disk prompt, asked on the split's own thread and
// answered on the window's thread, which runs its events meanwhile: the
// split's thread waits for the answer. Once the window has left the split
// behind (the program's end), a prompt answers Cancel and asks nothing.
class PromptOnWindow {
public:
    using Ask = std::function<int(const QString& text, const QString& caption)>;
    explicit PromptOnWindow(Ask ask) : shared_(std::make_shared<Shared>()) { shared_->ask = std::move(ask); }

    int operator()(const QString& text, const QString& caption) const
    {
        if (!QCoreApplication::instance())
            return shared_->ask(text, caption);  // the caller waits without events: no other thread asks
        struct Answer {
            std::mutex mutex;
            std::condition_variable given;
            std::optional<int> value;
        };
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared = shared_, answer, text, caption] {
                const int value = shared->leftBehind ? 2 : shared->ask(text, caption);
                {
                    const std::lock_guard lock(answer->mutex);
                    answer->value = value;
                }
                answer->given.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(answer->mutex);
        answer->given.wait(lock, [&answer] { return answer->value.has_value(); });
        return *answer->value;
    }
    // On the window's thread: the split's caller has gone.
    void leaveBehind() const { shared_->leftBehind = true; }

private:
    struct Shared {
        Ask ask;
        std::atomic<bool> leftBehind{false};
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace

// The free room of the place's drive: a disk that does not answer in time
// has none, as one that cannot tell.
uint64_t SplitToDisks::freeBytesOf(const QString& basePath)
{
    const QChar letter = core::driveLetterOf(basePath);
    const auto space =
        lookOnDrive<std::optional<core::DiskSpace>>(basePath, [letter] { return core::diskSpace(letter); });
    return space && *space ? (*space)->freeBytes : 0;
}

bool SplitToDisks::roomOnFirstDisk(const QString& basePath, int32_t pieceSize)
{
    for (;;) {
        const uint64_t freeBytes = freeBytesOf(basePath);
        if (freeBytes >= static_cast<uint64_t>(pieceSize))
            return true;
        if (!questions_.askRetryShortage())
            return false;
    }
}

SplitToDisks::End SplitToDisks::run(const SplitJob& job, const QString& basePath)
{
    ui::DoEvents();
    if (!roomOnFirstDisk(basePath, job.pieceSize))
        return End::CloseWindow;

    // A copy onto a slow disk may take long: a thread of its own, not a lane.
    const QString program = core::restoreinfo::programPath(basePath);
    const std::optional<bool> placed =
        fileops::toEndOffWindowThread<bool>([from = core::joinPath(programFolder_, QStringLiteral("joinback.OBJ")),
                                             program] { return placeProgram(from, program); });
    if (!placed || !*placed) {
        questions_.tellProgramNotMade();
        return End::CloseWindow;
    }

    // The size written for the restore program is the count the library
    // read; one without that count leaves the file's size as the split starts.
    // A source drive that does not answer in time tells no size, as a failed look.
    const QString source = job.folderPrefix + job.name;
    const auto info = lookOnDrive<std::optional<core::FindData>>(source, [source] { return core::fileInfo(source); });
    sourceSize_ = info && *info ? (*info)->size : 0;
    firstPiece_.reset();
    const QString firstPiece = core::restoreinfo::piecePath(basePath, 1);
    auto noteFirstPiece = [&] {
        const auto piece =
            lookOnDrive<std::optional<core::FindData>>(firstPiece, [firstPiece] { return core::fileInfo(firstPiece); });
        if (piece && *piece)
            firstPiece_ = PieceStamp{(*piece)->size, (*piece)->lastWriteTime};
    };
    const PromptOnWindow prompt([&](const QString& text, const QString& caption) {
        if (!firstPiece_)
            noteFirstPiece();
        return questions_.askNextDisk(text, caption) ? 1 : 2;
    });
    library_.setDiskPrompt(prompt);
    // The pieces are written on a thread of their own: a disk that stops
    // answering holds that thread, not the window.
    const auto ran = retrying([&library = library_, source = source.toUtf8(), prefix = (basePath + u'.').toUtf8(),
                               pieceSize = job.pieceSize] {
        return fileops::toEndOffWindowThread<int32_t>([&library, source, prefix, pieceSize] {
            return library.FileSeparateGo(source.constData(), prefix.constData(), pieceSize);
        });
    });
    if (ran && !*ran) {
        // The program's end left the split behind: its prompt stays, answering Cancel.
        prompt.leaveBehind();
        return End::KeepWindow;
    }
    library_.setDiskPrompt({});
    if (!ran)
        return End::KeepWindow;
    const int32_t result = **ran;
    if (result == 1)
        noteFirstPiece();
    checksum_.reset();
    if (result >= 1) {
        // A library without the checksum still leaves a set that joins,
        // unchecked, as sets written before it did.
        try {
            checksum_ = library_.splitChecksum();
        } catch (const FshelpUnavailable&) {
            core::logPassedOver(toolsLog(), "the split's checksum");
        }
        try {
            if (const auto bytes = library_.splitBytes())
                sourceSize_ = *bytes;
        } catch (const FshelpUnavailable&) {
            core::logPassedOver(toolsLog(), "the split's byte count");
        }
    }

    if (!reportResult(result))
        return End::CloseWindow;
    return writeRestoreInfo(job, basePath, result);
}

bool SplitToDisks::reportResult(int32_t result)
{
    if (result >= 1) {
        questions_.tellFirstDiskBack();
        return true;
    }
    questions_.tellSplitFailed(splitFailureOf(result));
    return false;
}

bool SplitToDisks::isFirstDisk(const QString& basePath) const
{
    if (!firstPiece_)
        return false;
    // A disk that does not answer in time is not disk 1: it is asked for again.
    const PieceStamp wanted = *firstPiece_;
    const auto matches = lookOnDrive<bool>(basePath, [basePath, wanted] {
        if (!core::fileInfo(core::restoreinfo::programPath(basePath)))
            return false;
        const auto piece = core::fileInfo(core::restoreinfo::piecePath(basePath, 1));
        return piece && piece->size == wanted.size && piece->lastWriteTime == wanted.lastWriteTime;
    });
    return matches.value_or(false);
}

SplitToDisks::End SplitToDisks::writeRestoreInfo(const SplitJob& job, const QString& basePath, int32_t pieces)
{
    const QString source = job.folderPrefix + job.name;
    core::RestoreInfo info;
    info.sourceName = job.name;
    info.pieceCount = pieces;
    info.sourceSize = sourceSize_;
    // A source drive that does not answer in time tells what a failed look tells.
    const SourceStamp stamp =
        lookOnDrive<SourceStamp>(source, [source] { return sourceStampOf(source); }).value_or(SourceStamp{});
    info.attributes = stamp.attributes;
    info.dateText = core::restoreinfo::dateText(stamp.lastWriteTime);
    info.baseName = core::fileNameOf(basePath);
    info.checksum = checksum_;

    for (;;) {
        if (isFirstDisk(basePath)) {
            // A disk that does not answer in time took no new file: it is asked for again.
            const auto wrote = lookOnDrive<InfoWrite>(basePath, [basePath, info] {
                InfoWrite w;
                w.written = core::restoreinfo::write(core::restoreinfo::infoPath(basePath), info, nullptr, &w.failed);
                return w;
            });
            if (wrote && wrote->written)
                return End::CloseWindow;
            if (wrote && wrote->failed == core::restoreinfo::WriteStep::WriteAndRename)
                break;
        }
        if (questions_.askForDiskOne())
            continue;
        if (questions_.askEndWithoutInfoFile())
            break;
    }
    questions_.tellInfoFileNotMade(basePath);
    return End::KeepWindow;
}

}  // namespace split

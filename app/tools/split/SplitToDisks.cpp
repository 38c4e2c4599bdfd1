#include "SplitToDisks.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/Logging.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/RestoreInfoFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"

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

// The free room of the place's drive, asked on that drive's lane: a disk
// that does not answer in time has none, as one that cannot tell.
uint64_t SplitToDisks::freeBytesOf(const QString& basePath)
{
    const QChar letter = core::driveLetterOf(basePath);
    // The split runs under the main window's guard: input does not end the wait.
    ui::DriveWaitRules rules;
    rules.inputEnds = false;
    const auto space = ui::askDriveAndWait<std::optional<core::DiskSpace>>(
        letter, [letter] { return core::diskSpace(letter); }, nullptr, rules);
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

    // The restore program replaces the one an earlier set left on the disk.
    const QString program = core::restoreinfo::programPath(basePath);
    core::CopyOptions replace;
    replace.replaceAgreed = true;
    replace.agreed = core::fileIdentity(program);
    if (!core::copyFile(core::joinPath(programFolder_, QStringLiteral("joinback.OBJ")), program, replace)
        || !core::makeRunnable(program)) {
        questions_.tellProgramNotMade();
        return End::CloseWindow;
    }

    // The size written for the restore program is the count the library
    // read; one without that count leaves the file's size as the split starts.
    const QString source = job.folderPrefix + job.name;
    const auto info = core::fileInfo(source);
    sourceSize_ = info ? info->size : 0;
    firstPiece_.reset();
    const QString firstPiece = core::restoreinfo::piecePath(basePath, 1);
    auto noteFirstPiece = [&] {
        if (const auto piece = core::fileInfo(firstPiece))
            firstPiece_ = PieceStamp{piece->size, piece->lastWriteTime};
    };
    library_.setDiskPrompt([&](const QString& text, const QString& caption) {
        if (!firstPiece_)
            noteFirstPiece();
        return questions_.askNextDisk(text, caption) ? 1 : 2;
    });
    const QByteArray sourceBytes = source.toUtf8();
    const QByteArray prefixBytes = (basePath + u'.').toUtf8();
    const auto result = retrying(
        [&] { return library_.FileSeparateGo(sourceBytes.constData(), prefixBytes.constData(), job.pieceSize); });
    library_.setDiskPrompt({});
    if (!result)
        return End::KeepWindow;
    if (*result == 1)
        noteFirstPiece();
    checksum_.reset();
    if (*result >= 1) {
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

    if (!reportResult(*result))
        return End::CloseWindow;
    return writeRestoreInfo(job, basePath, *result);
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
    if (!core::fileInfo(core::restoreinfo::programPath(basePath)))
        return false;
    const auto piece = core::fileInfo(core::restoreinfo::piecePath(basePath, 1));
    return piece && firstPiece_ && piece->size == firstPiece_->size
           && piece->lastWriteTime == firstPiece_->lastWriteTime;
}

SplitToDisks::End SplitToDisks::writeRestoreInfo(const SplitJob& job, const QString& basePath, int32_t pieces)
{
    const QString source = job.folderPrefix + job.name;
    core::RestoreInfo info;
    info.sourceName = job.name;
    info.pieceCount = pieces;
    info.sourceSize = sourceSize_;
    const uint32_t attributes = core::getAttributes(source);
    info.attributes = attributes == 0xFFFFFFFFu ? core::AttrArchive : attributes;
    const auto stat = core::fileInfo(source);
    info.dateText = core::restoreinfo::dateText(stat ? stat->lastWriteTime : 0);
    info.baseName = core::fileNameOf(basePath);
    info.checksum = checksum_;

    for (;;) {
        if (isFirstDisk(basePath)) {
            auto failed = core::restoreinfo::WriteStep::None;
            if (core::restoreinfo::write(core::restoreinfo::infoPath(basePath), info, nullptr, &failed))
                return End::CloseWindow;
            // Only a disk that takes no new file may be the wrong one; a
            // file that was made but could not be written is reported now.
            if (failed == core::restoreinfo::WriteStep::WriteAndRename)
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

#include "RestoreRun.h"

#include "platform/core/ContentChecksum.h"
#include "platform/core/DriveMap.h"
#include "platform/core/ProgramPath.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace joinback {

namespace {

// The name line 1 proposes, without any folder a hostile file might add.
QString proposedName(const QString& sourceName)
{
    QString name = sourceName;
    const qsizetype cut = std::max(name.lastIndexOf(u'\\'), std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u':')));
    name = name.mid(cut + 1);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    }
    return name;
}

std::optional<std::string> realFolder(const QString& programPath)
{
    const auto native = core::toNative(programPath);
    if (!native)
        return std::nullopt;
    char* real = ::realpath(native->c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string out(real);
    std::free(real);
    return out;
}

struct CopyBuffer {
    std::unique_ptr<char[]> data;
    int64_t size = 0;
};

CopyBuffer allocateBuffer(const std::function<bool(int64_t)>& gate)
{
    CopyBuffer buffer;
    for (int i = 0; i < RestoreRun::kBlockTries; ++i) {
        const int64_t size = RestoreRun::kLargestBlock - i * RestoreRun::kBlockStep;
        if (gate && !gate(size))
            continue;
        buffer.data.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
        if (buffer.data) {
            buffer.size = size;
            break;
        }
    }
    return buffer;
}

// "BIG (2).DAT" for "BIG.DAT" and n = 2; a leading dot starts no extension.
QString numberedName(const QString& path, int n)
{
    const QString name = core::fileNameOf(path);
    qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        dot = name.size();
    return core::joinPath(core::parentOf(path), name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot));
}

}  // namespace

RestoreRun::RestoreRun(RestoreSetup setup, RestoreQuestions& questions)
    : setup_(std::move(setup)), questions_(questions)
{
    if (!setup_.diskSpace)
        setup_.diskSpace = [](QChar letter, core::Error* err) { return core::diskSpace(letter, err); };
    if (!setup_.folder.endsWith(u'\\'))
        setup_.folder += u'\\';
}

ExitStatus RestoreRun::WinMain()
{
    if (!ReadRestoreInfo())
        return Failed;

    // Asked in the folder the program was started from, as the system's current folder did.
    const std::optional<QString> target = questions_.askTarget(proposedName(info_.sourceName), setup_.folder);
    if (!target || target->isEmpty()) {
        questions_.tell(RestoreNotice::Stopped);
        return Cancelled;
    }
    agreedTarget_ = core::fileIdentity(*target);

    switch (CheckFreeSpace(*target)) {
    case 0: questions_.tell(RestoreNotice::NoRoom); return Failed;
    case -1: questions_.tell(RestoreNotice::Stopped); return Cancelled;
    default: break;
    }

    const ExitStatus status = JoinSeparatedFile(*target);
    if (status == Cancelled || status == Failed)
        questions_.tell(RestoreNotice::JoinStopped);
    return status;
}

bool RestoreRun::ReadRestoreInfo()
{
    const auto fail = [this] {
        questions_.tell(RestoreNotice::InfoUnreadable);
        return false;
    };
    const auto infoName = core::restoreinfo::infoNameForProgram(setup_.programFileName);
    if (!infoName)
        return fail();
    const auto info = core::restoreinfo::read(setup_.folder + *infoName);
    if (!info || !describesASet(*info))
        return fail();
    info_ = *info;
    return true;
}

bool RestoreRun::describesASet(const core::RestoreInfo& info)
{
    return info.pieceCount >= 1 && info.sourceSize >= info.pieceCount - 1;
}

int RestoreRun::CheckFreeSpace(const QString& target)
{
    core::Error err;
    const auto space = setup_.diskSpace(core::driveLetterOf(target), &err);
    if (!space) {
        return questions_.askGoOnUnchecked(err.sysErrno) ? 1 : -1;
    }
    return info_.sourceSize >= 0 && static_cast<uint64_t>(info_.sourceSize) < space->freeBytes ? 1 : 0;
}

QString RestoreRun::piecePath(int64_t number) const
{
    return setup_.folder + info_.baseName + u'.' + QString::number(number);
}

bool RestoreRun::pieceLengthFits(int64_t number, int64_t length) const
{
    const __int128 count = info_.pieceCount;
    const __int128 size = info_.sourceSize;
    if (number == 1) {
        if (count == 1)
            return length == size;
        const __int128 rest = size - (count - 1) * length;
        return length > 0 && rest >= 0 && rest < length;
    }
    if (number < info_.pieceCount)
        return length == firstPieceLength_;
    return length == size - (count - 1) * firstPieceLength_;
}

RestoreRun::PieceCheck RestoreRun::openPiece(int64_t number, core::File& piece)
{
    // A link is no piece: it could join any file of the machine.
    piece = core::File::open(piecePath(number), core::File::ReadNoLink);
    if (!piece.isOpen())
        return PieceCheck::Missing;
    const int64_t length = piece.size();
    if (length < 0 || !pieceLengthFits(number, length)) {
        piece.close();
        return PieceCheck::WrongLength;
    }
    if (number == 1)
        firstPieceLength_ = length;
    return PieceCheck::Good;
}

bool RestoreRun::isFileOfTheSet(const QString& target) const
{
    const auto targetFolder = realFolder(core::parentOf(target) + u'\\');
    const auto setFolder = realFolder(setup_.folder);
    if (!targetFolder || !setFolder || *targetFolder != *setFolder)
        return false;
    const QString name = core::fileNameOf(target);
    if (name == setup_.programFileName || name == core::restoreinfo::infoNameForProgram(setup_.programFileName))
        return true;
    const QString prefix = info_.baseName + u'.';
    if (!name.startsWith(prefix))
        return false;
    bool number = false;
    const qlonglong n = name.mid(prefix.size()).toLongLong(&number);
    return number && n >= 1 && n <= info_.pieceCount && name.mid(prefix.size()) == QString::number(n);
}

ExitStatus RestoreRun::JoinSeparatedFile(const QString& target)
{
    const auto cannotOpen = [this] {
        questions_.tell(RestoreNotice::TargetNotOpened);
        return Failed;
    };
    if (isFileOfTheSet(target))
        return cannotOpen();
    core::StagedFile joined = core::StagedFile::create(target);
    if (!joined.isOpen())
        return cannotOpen();

    const int64_t count = info_.pieceCount;
    core::File piece;
    if (count >= 1) {
        const QString first = info_.baseName + QStringLiteral(".1");
        questions_.tellFirstPiece(first);
        while (openPiece(1, piece) != PieceCheck::Good) {
            if (!questions_.askRightDisk(DiskCheck::FirstPiece))
                return Cancelled;
        }
    }

    const CopyBuffer buffer = allocateBuffer(setup_.allocationGate);
    if (!buffer.data) {
        questions_.tell(RestoreNotice::NoMemory);
        return Failed;
    }

    core::ContentChecksum checksum;
    int64_t total = 0;
    for (int64_t i = 1; i <= count; ++i) {
        const int64_t length = piece.size();
        int64_t copied = 0;
        for (;;) {
            const int64_t got = piece.read(buffer.data.get(), buffer.size);
            if (got < 0)
                return Failed;
            if (got > 0 && joined.file().write(buffer.data.get(), got) != got) {
                questions_.tell(RestoreNotice::WriteFailed);
                return Failed;
            }
            checksum.add(buffer.data.get(), got);
            copied += got;
            if (got < buffer.size)
                break;
        }
        piece.close();
        // A piece that changed under us is as bad as a failed read.
        if (copied != length)
            return Failed;
        total += copied;
        if (i == count)
            break;

        const QString next = info_.baseName + u'.' + QString::number(i + 1);
        for (;;) {
            if (!questions_.askNextDisk(next))
                return Cancelled;
            if (openPiece(i + 1, piece) == PieceCheck::Good)
                break;
            if (!questions_.askRightDisk(DiskCheck::NextPiece))
                return Cancelled;
        }
    }

    // Pieces of the right lengths from another split of the same name: the
    // joined file is not the one that was split, and never takes the name.
    if (info_.checksum && checksum.value() != *info_.checksum) {
        joined.discard();
        questions_.tell(RestoreNotice::NotTheSplitFile);
        return SizeNotConfirmed;
    }

    // A join that cannot be the file is never put over an existing one.
    const bool sizeAgrees = total == info_.sourceSize;
    // Flushed first where the user may take the disk out next.
    const bool durable = core::driveMap().driveType(core::driveLetterOf(target)) == core::DriveRemovable;
    QString placedAt = target;
    if (sizeAgrees) {
        switch (placeJoined(joined, target, durable, placedAt)) {
        case Placing::Placed: break;
        case Placing::Refused: return cannotOpen();
        case Placing::Failed: questions_.tell(RestoreNotice::WriteFailed); return Failed;
        }
    } else {
        core::Error err;
        if (!joined.commit(/*replace=*/false, durable, &err) && err.code != core::FsError::Exists) {
            questions_.tell(RestoreNotice::WriteFailed);
            return Failed;
        }
    }

    const auto status = core::fileInfo(placedAt);
    if (!status) {
        questions_.tell(RestoreNotice::SizeNotChecked);
        return SizeNotConfirmed;
    }
    if (sizeAgrees && status->size == info_.sourceSize) {
        questions_.tell(RestoreNotice::Restored);
        return Restored;
    }
    questions_.tell(RestoreNotice::NotRestored);
    return SizeNotConfirmed;
}

RestoreRun::Placing RestoreRun::placeJoined(core::StagedFile& joined, const QString& target, bool durable,
                                            QString& placedAt)
{
    std::optional<core::FileIdentity> agreed = agreedTarget_;
    for (;;) {
        core::Error err;
        const auto standing = core::fileIdentity(target, &err);
        if (!standing && err.code != core::FsError::NotFound)
            return Placing::Failed;
        const bool replace = standing.has_value();
        if (standing && standing != agreed) {
            if (!questions_.askReplace(target))
                return placeBeside(joined, target, durable, placedAt);
            // Agreed to what stands there now: looked at again before it goes.
            agreed = standing;
            continue;
        }
        // The file replaced must not be one the join still reads from.
        if (replace && isFileOfTheSet(target))
            return Placing::Refused;
        // The look above and the rename are two steps. A rename that
        // replaces takes whatever holds the name by then: a file put there
        // in between is replaced unasked, a window of a few system calls
        // that is accepted. Where nothing stood, the rename never replaces.
        if (joined.commit(replace, durable, &err)) {
            placedAt = target;
            return Placing::Placed;
        }
        // A file appeared between the look and the placing: looked at again.
        if (replace || err.code != core::FsError::Exists)
            return Placing::Failed;
    }
}

// The joined file stays in the target's folder under the next free name.
RestoreRun::Placing RestoreRun::placeBeside(core::StagedFile& joined, const QString& target, bool durable,
                                            QString& placedAt)
{
    for (int n = 2; n < 10000; ++n) {
        const QString name = numberedName(target, n);
        core::Error err;
        if (!joined.retarget(name, &err))
            return Placing::Failed;
        if (joined.commit(/*replace=*/false, durable, &err)) {
            placedAt = name;
            questions_.tellKeptAs(name);
            return Placing::Placed;
        }
        if (err.code != core::FsError::Exists)
            return Placing::Failed;
    }
    return Placing::Failed;
}

}  // namespace joinback

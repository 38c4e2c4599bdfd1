#include "SplitToDisks.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/Logging.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/RestoreInfoFile.h"
#include "platform/ui/DialogService.h"

#include <QStringList>
#include <sys/stat.h>

namespace split {

namespace {

const QChar CR = u'\r';

QString lines(std::initializer_list<const char16_t*> parts)
{
    QStringList list;
    for (const char16_t* p : parts)
        list << QString::fromUtf16(p);
    return list.join(CR);
}

// The restore program is started from the disk: it needs its execute bit
// whatever the template's mode was.
bool makeRunnable(const QString& path)
{
    const auto native = core::toNative(path);
    struct stat st;
    return native && ::stat(native->c_str(), &st) == 0
           && ::chmod(native->c_str(), (st.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) == 0;
}

}  // namespace

SplitToDisks::SplitToDisks(FshelpLibrary& library, QString programFolder)
    : library_(library), programFolder_(std::move(programFolder))
{
}

template <class Step>
std::optional<std::invoke_result_t<Step>> SplitToDisks::retrying(Step step)
{
    for (;;) {
        try {
            return step();
        } catch (const std::exception&) {
            if (ui::MsgBox(QStringLiteral("ドライブの準備ができていません．"), ui::vbOKCancel) != ui::vbOK)
                return std::nullopt;
        }
    }
}

bool SplitToDisks::roomOnFirstDisk(const QString& basePath, int32_t pieceSize)
{
    for (;;) {
        const auto space = core::diskSpace(core::driveLetterOf(basePath));
        const uint64_t freeBytes = space ? space->freeBytes : 0;
        if (freeBytes >= static_cast<uint64_t>(pieceSize))
            return true;
        if (ui::MsgBox(lines({u"指定されたドライブの空き容量が足りません．", u"フロッピーの場合はフォーマットした",
                              u"新しいフロッピーを入れて下さい."}),
                       ui::vbOKCancel)
            != ui::vbOK)
            return false;
    }
}

SplitToDisks::End SplitToDisks::run(const SplitJob& job, const QString& basePath)
{
    ui::DoEvents();
    if (!roomOnFirstDisk(basePath, job.pieceSize))
        return End::CloseWindow;

    const QString program = core::restoreinfo::programPath(basePath);
    core::CopyOptions replace;
    replace.failIfExists = false;
    if (!core::copyFile(core::joinPath(programFolder_, QStringLiteral("joinback.OBJ")), program, replace)
        || !makeRunnable(program)) {
        ui::MsgBox(lines({u"自動解凍プログラムを作成できませんでした．", u"＊＊＊＊＊　作業を中断します．＊＊＊＊＊"}));
        return End::CloseWindow;
    }

    // The size written for the restore program is the file's own, taken as
    // the split starts.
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
        return ui::dialogs().msgBox(text, ui::vbOKCancel, caption);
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
    }

    if (!reportResult(*result, basePath))
        return End::CloseWindow;
    return writeRestoreInfo(job, basePath, *result);
}

bool SplitToDisks::reportResult(int32_t result, const QString&)
{
    if (result >= 1) {
        ui::MsgBox(QStringLiteral("No:1（一番最初）のディスクを入れて下さい！"));
        return true;
    }
    switch (result) {
    case -1:
        ui::MsgBox(lines({u"コピーするためのバッファー領域がメモリー上に確保できません",
                          u"幾つかのソフトを終了してメモリーを確保して下さい"}));
        break;
    case -2: ui::MsgBox(QStringLiteral("読み込みファイルのオープンに失敗しました"), ui::vbCritical); break;
    case -3: ui::MsgBox(QStringLiteral("書き込みファイルのオープンに失敗しました"), ui::vbCritical); break;
    case -4: ui::MsgBox(QStringLiteral("読み込みファイルの読み込みに失敗しました"), ui::vbCritical); break;
    case -5: ui::MsgBox(QStringLiteral("分割ファイルの書き込みに失敗しました"), ui::vbCritical); break;
    case -6: ui::MsgBox(QStringLiteral("分割処理がキャンセルされました．"), ui::vbCritical); break;
    default: ui::MsgBox(QStringLiteral("プログラムのバグによる致命的なエラーが発生しました"), ui::vbCritical); break;
    }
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
        const int answer = ui::MsgBox(lines({u"これはNo:1ディスクではありません", u"No:1のディスクを入れて下さい！！"}),
                                      ui::vbOKCancel | ui::vbCritical);
        if (answer == ui::vbOK)
            continue;
        if (ui::MsgBox(lines({u"復元に必要な情報ファイルが作成できませんでした．",
                              u"このまま終わると自動復元できなくなります．", u"本当に終了してもよろしいのですね？"}),
                       ui::vbYesNo | ui::vbQuestion)
            == ui::vbYes)
            break;
    }
    ui::MsgBox(basePath + QStringLiteral("復元.iniファイルが作成できませんでした．"), ui::vbCritical);
    return End::KeepWindow;
}

}  // namespace split

/*
 * Connects the file engines to two windows owned elsewhere, held here by reference. askOverwrite()
 * fills the question window, blocks in its modal Show and then reads the answer left in it, while
 * Form4Progress turns progress calls into caption and label changes on a modeless window.
 */
#include "app/fileops/windows/OperationAsker.h"

#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"

namespace {

QString sizeText(const std::optional<int64_t>& size) { return size ? QString::number(*size) : QString(); }
QString dateText(const std::optional<int64_t>& time) { return time ? fileops::dateTimeText(*time) : QString(); }

}  // namespace

OverwriteAnswerCode OperationAsker::askOverwrite(const fileops::OverwriteQuestion& question)
{
    window.objBaseFileName.setCaption(question.source.path);
    window.objBaseFileDate.setCaption(dateText(question.source.lastWriteTime));
    window.objBaseFileSize.setCaption(sizeText(question.source.size));
    window.objDestFileName.setCaption(question.target.path);
    window.objDestFileDate.setCaption(dateText(question.target.lastWriteTime));
    window.objDestFileSize.setCaption(sizeText(question.target.size));
    window.fitNames();
    // Whatever ends the show without a button is "cancel all", never an older answer.
    window.OverwriteAnswer = AnswerCancelAll;
    window.Show(ui::vbModal);
    const OverwriteAnswerCode answer = window.OverwriteAnswer;
    // A value that decidesACopy() rejects also becomes cancel all, so the engine never receives
    // it.
    return decidesACopy(answer) ? answer : AnswerCancelAll;
}

void Form4Progress::open(const QString& caption, bool centred)
{
    if (centred)
        window.moveToCentre();
    window.Show();
    window.setCaption(caption);
}

void Form4Progress::close() { window.Unload(); }

void Form4Progress::setCaption(const QString& caption) { window.setCaption(caption); }

void Form4Progress::showItem(const QString& text) { window.FileCpMvName.setCaption(text); }

void Form4Progress::beginListing()
{
    // Only one caption is kept, so each beginListing() needs its endListing() before the next: a
    // second begin would save the listing text itself as the caption to restore.
    window.Show();
    savedCaption = window.Caption();
    window.setCaption(QStringLiteral("配下ディレクトリ検索中!!"));
}

void Form4Progress::endListing() { window.setCaption(savedCaption); }

fileops::Cancellable* Form4Progress::attach(fileops::Cancellable* operation) { return window.attach(operation); }

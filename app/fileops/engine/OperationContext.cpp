/*
 * Holds the state of one file operation and joins it to its progress display. Item texts go to the
 * sink and are followed by a yield, whose time decides when the next one is due. A nested
 * operation shares its parent's clock and cancel flag but keeps its own answers and placed files.
 * Folder listings are walked on a worker thread and handed back to the window's thread through a
 * WindowLink.
 */
#include "app/fileops/engine/OperationContext.h"

#include "app/fileops/engine/OperationThread.h"

#include "platform/ui/DialogService.h"

namespace fileops {

OperationContext::OperationContext(OperationQuestions& questions, ProgressSink& sink)
    : cancel_(std::make_shared<CancelFlag>()),
      ask(questions),
      progress(sink),
      CancelRequested(*cancel_),
      placed(*placed_),
      lastYield_(ownLastYield_)
{
    attachedBefore_ = progress.attach(this);
    attached_ = true;
}

// Does not attach itself to the sink, since a cancel reaches it through the flag it shares.
// lastYield_ refers into the parent, so the parent must outlive it.
OperationContext::OperationContext(OperationContext& parent, OperationQuestions& questions, ProgressSink& sink)
    : cancel_(parent.cancel_),
      ask(questions),
      progress(sink),
      ConfirmOverwrite(parent.ConfirmOverwrite),
      CancelRequested(*cancel_),
      placed(*placed_),
      lastYield_(parent.lastYield_)
{}

OperationContext::~OperationContext()
{
    // A nested operation never attached, so without this test it would detach its parent by
    // attaching null.
    if (attached_)
        progress.attach(attachedBefore_);
}

void OperationContext::takeOverwriteAnswer(OverwriteAnswerCode answer)
{
    if (decidesACopy(answer)) {
        OverwriteAnswer = answer;
        return;
    }
    OverwriteAnswer = AnswerNone;
    CancelRequested = true;
}

void OperationContext::yield()
{
    if (ui::hasDialogService())
        ui::DoEvents();
    lastYield_ = std::chrono::steady_clock::now();
}

void OperationContext::showItem(const QString& text)
{
    progress.showItem(text);
    yield();
}

int64_t OperationContext::msSinceYield() const
{
    const auto since = std::chrono::steady_clock::now() - lastYield_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

bool OperationContext::showItemWhenDue(const std::function<QString()>& text, int64_t aheadMs)
{
    // With 30 ms gone since the last yield and aheadMs at 20, yieldDue is asked about 50.
    if (!ui::yieldDue(msSinceYield() + aheadMs))
        return false;
    showItem(text());
    return true;
}

std::optional<int> OperationContext::GetSubDirPath(std::shared_ptr<core::FolderWalk> walk,
                                                   const QString& CurrentFolderName)
{
    auto lists = std::make_shared<std::pair<QStringList, QStringList>>();
    auto count = std::make_shared<int>(0);
    OperationContext* const operation = this;
    // A step left behind holds the walk and its lists; the operation only
    // through the window, which it no longer reaches.
    if (!runOffWindowThread(*this, [=](WindowLink& window) {
            *count = operation->listFromStep(window, *walk, CurrentFolderName, lists->first, lists->second);
        }))
        return std::nullopt;
    return *count;
}

int OperationContext::listFromStep(WindowLink& window, core::FolderWalk& walk, const QString& CurrentFolderName,
                                   QStringList& full, QStringList& rel)
{
    window.onWindow([this] { progress.beginListing(); });
    const int count = walk.list(CurrentFolderName, full, rel, [&](const QString& scanned) {
        window.onWindow([&] {
            progress.showListing(scanned);
            yield();
        });
    });
    // Both lists are handed over in one call, so a step left behind before it leaves the old ones
    // untouched.
    window.onWindow([&] {
        progress.endListing();
        SubDirFull = full;
        SubDirRel = rel;
    });
    return count;
}

void OperationContext::cancelAsked() { CancelRequested.hold(); }

void OperationContext::cancelAnswered(bool cancel)
{
    // Both are set before the release, so that a thread waiting on the held flag wakes to find the
    // cancel.
    if (cancel) {
        CancelRequested = true;
        RefreshAfterCancel = true;
    }
    CancelRequested.release();
}

}  // namespace fileops

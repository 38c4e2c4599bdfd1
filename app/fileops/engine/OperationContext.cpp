#include "app/fileops/engine/OperationContext.h"

#include "platform/ui/DialogService.h"

namespace fileops {

OperationContext::OperationContext(AppState& s, OperationQuestions& questions, ProgressSink& sink)
    : state(s), ask(questions), progress(sink), guard_(s)
{
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.SkipAllAnswered = false;
    state.OverwriteAnswer = AnswerNone;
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

bool OperationContext::showItemWhenDue(const std::function<QString()>& text)
{
    const auto since = std::chrono::steady_clock::now() - lastYield_;
    if (!ui::yieldDue(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()))
        return false;
    showItem(text());
    return true;
}

bool OperationContext::allAnswerInForce() const
{
    return state.SkipAllAnswered || state.OverwriteAnswer == AnswerOverwriteAll
           || state.OverwriteAnswer == AnswerSkipAll;
}

int OperationContext::listFolderTree(core::FolderWalk& walk, const QString& name, QStringList& full, QStringList& rel)
{
    progress.beginListing();
    const int count = walk.list(name, full, rel, [this](const QString& scanned) {
        progress.showListing(scanned);
        yield();
    });
    progress.endListing();
    return count;
}

}  // namespace fileops

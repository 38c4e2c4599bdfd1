#include "app/fileops/engine/OperationContext.h"

#include "app/main/logic/SubDirListing.h"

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
}

void OperationContext::showItem(const QString& text)
{
    progress.showItem(text);
    yield();
}

bool OperationContext::allAnswerInForce() const
{
    return state.SkipAllAnswered || state.OverwriteAnswer == AnswerOverwriteAll
           || state.OverwriteAnswer == AnswerSkipAll;
}

int OperationContext::listFolderTree(const QString& folder, const QString& name, QStringList& full, QStringList& rel)
{
    progress.beginListing();
    const SubDirListing listing([this](const QString& scanned) {
        progress.showListing(scanned);
        yield();
    });
    const int count = listing.list(folder, name, full, rel);
    progress.endListing();
    return count;
}

}  // namespace fileops

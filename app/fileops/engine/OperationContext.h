#pragma once
// One running file operation (a drop, a deletion, totals, a capacity
// check): created when the operation starts, passed to every engine call,
// gone when it ends.
//
// Creating it starts the operation cleanly: the cancel flags, the skip-all
// flag and the remembered overwrite answer of an earlier operation are
// cleared, and the busy guard is held, so that other commands, drops and
// keys are refused (OperationGuard::busy) until the context is destroyed.
// The shared variables the windows write (CancelRequested from the progress
// window, OverwriteAnswer and SkipAllAnswered from the overwrite window)
// stay in AppState under their names; during the operation they are this
// context's flags, read through it.
//
//   if (OperationGuard::busy(state)) return;
//   Form4Progress progress(Form4);        // or any ProgressSink
//   OperationAsker asker(state, CpMvMsgForm);
//   fileops::OperationContext ctx(state, asker, progress);
//   auto r = fileops::CopyMoveFile(ctx, source, target, state.MoveMode);
#include "app/fileops/engine/OperationQuestions.h"
#include "app/state/AppState.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FolderWalk.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace fileops {

// Where an operation shows what it does (the progress window Form4). Every
// call is followed by a yield, after which the engine looks at the cancel flag.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Shows the window (caption, and at the screen's middle when centred).
    virtual void open(const QString& caption, bool centred) { (void)caption, (void)centred; }
    virtual void close() {}
    // A new caption while the window is open (a run whose target changes).
    virtual void setCaption(const QString& caption) { (void)caption; }
    // The item in hand (FileCpMvName).
    virtual void showItem(const QString& text) { (void)text; }
    // A folder tree is being listed; showListing names the folder being read.
    virtual void beginListing() {}
    virtual void showListing(const QString& folder) { showItem(folder); }
    virtual void endListing() {}
};

class OperationContext {
public:
    OperationContext(AppState& state, OperationQuestions& questions, ProgressSink& progress);
    OperationContext(const OperationContext&) = delete;
    OperationContext& operator=(const OperationContext&) = delete;

    AppState& state;
    OperationQuestions& ask;
    ProgressSink& progress;

    // Lets pending window events run (the progress window's cancel).
    void yield();
    // Names the item, then yields.
    void showItem(const QString& text);
    // As showItem, but only when a while has passed since the last yield
    // (the dialog service says how long: 50 ms in the program), for loops
    // whose steps are cheaper than a yield; text is made only then. True
    // when it yielded.
    bool showItemWhenDue(const std::function<QString()>& text);

    bool cancelRequested() const { return state.CancelRequested; }
    void clearCancel() { state.CancelRequested = false; }
    // Ends the operation's loops: the answer every caller tests.
    void stop() { state.OverwriteAnswer = AnswerCancelAll; }
    bool stopped() const { return state.OverwriteAnswer == AnswerCancelAll; }
    // "Overwrite all", "skip all" or the skip-all flag is in force.
    bool allAnswerInForce() const;
    // Same-named folders of this drag are merged without asking.
    bool mergeAllFolders = false;

    // Lists the walk's top and every folder below it, breadth-first, into
    // full and rel (element 0 the top; rel begins with name); links are not
    // descended. The progress window names each folder read. Returns the count.
    int listFolderTree(core::FolderWalk& walk, const QString& name, QStringList& full, QStringList& rel);

private:
    OperationGuard guard_;
    std::chrono::steady_clock::time_point lastYield_ = std::chrono::steady_clock::now();
};

}  // namespace fileops

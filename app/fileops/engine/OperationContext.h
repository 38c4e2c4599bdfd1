#pragma once
// One running file operation (a drop, a deletion, totals, a capacity
// check, emptying the trash, a backup): created when the operation starts,
// passed to every engine call, gone when it ends. It knows nothing of the
// program's shared state: the window that starts an operation holds the
// busy guard (OperationGuard) beside it and hands it the options it needs.
//
// It owns what the operation decides, under the names the windows give
// them: the overwrite answer in force (OverwriteAnswer), the one signal to
// stop (CancelRequested), whether a cancelled drop re-reads its nodes
// (RefreshAfterCancel) and its folder lists (SubDirFull, SubDirRel). Each
// operation starts with none of them; nothing of one operation reaches the
// next. The engines read and write only these.
// While it lives the context is attached to its progress sink, so that the
// progress window's cancel button reaches this operation and no other; the
// overwrite window hands its answer to the asker that opened it, and the
// engine keeps it here.
//
//   if (OperationGuard::busy(state)) return;
//   const OperationGuard running(state);
//   Form4Progress progress(Form4);        // or any ProgressSink
//   OperationAsker asker(CpMvMsgForm);
//   fileops::OperationContext ctx(asker, progress);
//   ctx.ConfirmOverwrite = state.ConfirmOverwrite;
//   auto r = fileops::CopyMoveFile(ctx, source, target, state.Drag.MoveMode());
//   if (ctx.CancelRequested) { /* stop the drop */ }
#include "app/fileops/engine/CancelFlag.h"
#include "app/fileops/engine/OperationQuestions.h"
#include "app/fileops/engine/PlacedFiles.h"

#include "platform/core/FolderWalk.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace fileops {

class WindowLink;

// What the progress window's cancel button reaches of the operation it
// shows: while its question is open the operation's work waits; Yes cancels
// the operation, No lets it go on.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancelAsked() = 0;
    virtual void cancelAnswered(bool cancel) = 0;
};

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
    // The operation whose cancel the window's button reaches while it runs;
    // returns the one attached before, which is attached again when the
    // operation ends.
    virtual Cancellable* attach(Cancellable* operation) { (void)operation; return nullptr; }
};

class OperationContext : public Cancellable {
private:
    // Held by the operation's own threads too: one that a drive holds in a
    // request is left behind when the operation ends, and still looks at
    // them when it comes back.
    std::shared_ptr<CancelFlag> cancel_;
    std::shared_ptr<PlacedFiles> placed_ = std::make_shared<PlacedFiles>();
    std::chrono::steady_clock::time_point ownLastYield_ = std::chrono::steady_clock::now();

public:
    OperationContext(OperationQuestions& questions, ProgressSink& progress);
    // A nested operation (the emptying's folder deletions): answers of its
    // own, and its parent's cancel and yields, so that the progress window's
    // button stops both and the window's turns are reckoned across both.
    OperationContext(OperationContext& parent, OperationQuestions& questions, ProgressSink& progress);
    ~OperationContext() override;
    OperationContext(const OperationContext&) = delete;
    OperationContext& operator=(const OperationContext&) = delete;

    OperationQuestions& ask;
    ProgressSink& progress;

    // The option in force: off, an existing target is replaced without the
    // overwrite question.
    bool ConfirmOverwrite = true;

    // The last overwrite answer that decides a copy; the two "all" answers
    // stay in force in it for the rest of the operation (or, by the backup
    // run's rules, up to a missing target). "Cancel all" is kept as a stop,
    // never here.
    OverwriteAnswerCode OverwriteAnswer = AnswerNone;
    // The operation's one signal to stop, whatever stops it: the progress
    // window's cancel (after Yes), "cancel all", a failure the user stops at
    // or one that ends a folder tree's copy. Every loop stops when it sees
    // it; the copy threads look at it between chunks. A step that ends on it
    // may clear it, so that the operation goes on past that step (a size
    // measuring, the deletion of a move's source).
    CancelFlag& CancelRequested;
    // Set with CancelRequested by the progress window's cancel: a cancelled
    // drop re-reads the nodes it touched ("cancel all" does not).
    bool RefreshAfterCancel = false;

    // The files this operation has put at their targets: none of them is
    // ever replaced by a later item of the same operation.
    PlacedFiles& placed;

    // The cancel request and the placed files as the operation's threads
    // hold them.
    const std::shared_ptr<CancelFlag>& sharedCancel() const { return cancel_; }
    const std::shared_ptr<PlacedFiles>& sharedPlaced() const { return placed_; }

    // Keeps an overwrite answer as the overwrite window's buttons mean it:
    // "cancel all", or the window closed without an answer, stops the
    // operation and leaves no older answer in force.
    void takeOverwriteAnswer(OverwriteAnswerCode answer);

    // Lets pending window events run (the progress window's cancel).
    void yield();
    // Names the item, then yields.
    void showItem(const QString& text);
    // As showItem, but only when a while has passed since the last yield
    // (the dialog service says how long: 50 ms in the program), for loops
    // whose steps are cheaper than a yield; text is made only then. True
    // when it yielded. A step about to take long asks aheadMs sooner, so
    // that the window gets its turn before it rather than after it.
    bool showItemWhenDue(const std::function<QString()>& text, int64_t aheadMs = 0);
    // How long it is since the window had its last turn.
    int64_t msSinceYield() const;

    // The operation's last folder listing, breadth-first: element 0 the top,
    // full paths without a trailing "\", relative paths beginning with the
    // top's name. A step that lists again while it still walks the lists
    // keeps its own copy.
    QStringList SubDirFull;
    QStringList SubDirRel;
    // Lists the walk's top (named CurrentFolderName) and every folder below
    // it into SubDirFull and SubDirRel; links are not descended. The progress
    // window names each folder read. Returns the count. The walk runs on a
    // thread of the operation's own, so that a drive that stops answering
    // holds that thread, never the window: empty when the operation's cancel
    // left it behind (the lists are then as they were).
    std::optional<int> GetSubDirPath(std::shared_ptr<core::FolderWalk> walk, const QString& CurrentFolderName);
    // The same listing made by a step already on the operation's own thread:
    // the walk there, the progress and the lists through the window (full
    // and rel are the step's own copy of them).
    int listFromStep(WindowLink& window, core::FolderWalk& walk, const QString& CurrentFolderName, QStringList& full,
                     QStringList& rel);

    // The progress window's cancel question: the copy threads wait while it
    // is open; Yes sets CancelRequested and RefreshAfterCancel.
    void cancelAsked() override;
    void cancelAnswered(bool cancel) override;

private:
    bool attached_ = false;
    Cancellable* attachedBefore_ = nullptr;
    std::chrono::steady_clock::time_point& lastYield_;
};

}  // namespace fileops

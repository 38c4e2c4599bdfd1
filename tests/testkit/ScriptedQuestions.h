#pragma once
// Scripted answers for the file-operation engines: the overwrite question
// from a list of answers (an unexpected one fails the test and answers
// "cancel all"), every other question as a message box through the dialog
// service, so a ScriptedDialogs of the test checks its text and answers it.
// RecordingProgress notes what the progress window would show, and presses
// its cancel button for the operation attached to it (see HeldCopy for a
// copy that must stand still while the cancel question is open).
//
//   testkit::ScriptedDialogs dialogs;
//   testkit::ScriptedQuestions questions;
//   questions.overwriteAnswers = {AnswerSkip, AnswerOverwriteAll};
//   testkit::RecordingProgress progress;
//   fileops::OperationContext ctx(questions, progress);
#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OperationContext.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace testkit {

class ScriptedQuestions : public fileops::MessageBoxQuestions {
public:
    ~ScriptedQuestions() override;
    std::deque<OverwriteAnswerCode> overwriteAnswers;
    // Every overwrite question asked, in order.
    std::vector<fileops::OverwriteQuestion> asked;

    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion& question) override;
};

class RecordingProgress : public fileops::ProgressSink {
public:
    QStringList items;        // every item shown, in order
    QStringList captions;     // open() and setCaption() captions
    int opens = 0, closes = 0;
    bool isOpen() const { return opens > closes; }
    // Runs before the n-th item (from 1) is recorded; a test presses cancel there.
    std::function<void(int n, const QString& item)> onItem;
    // The operation the window's cancel button reaches; none between operations.
    fileops::Cancellable* attached = nullptr;
    // The cancel button: whileAsked runs while its question is open, then
    // the question is answered; after Yes the running operation is to stop
    // at its next check.
    void cancel(bool yes = true, const std::function<void()>& whileAsked = {});

    void open(const QString& caption, bool centred) override;
    void close() override;
    void setCaption(const QString& caption) override;
    void showItem(const QString& text) override;
    fileops::Cancellable* attach(fileops::Cancellable* operation) override;
};

}  // namespace testkit

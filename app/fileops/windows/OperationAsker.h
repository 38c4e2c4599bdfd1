#pragma once
// The file-operation engines' questions as the running program asks them:
// the overwrite window CpMvMsgForm, shown modal, and message boxes for the
// rest. The progress window Form4 as the engines' progress sink.
#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OperationContext.h"

class CpMvMsgForm;
class Form4;

class OperationAsker : public fileops::MessageBoxQuestions {
public:
    explicit OperationAsker(CpMvMsgForm& window) : window(window) {}
    // Fills the six labels, shows the window modal and returns the answer
    // its button left with the window; the close box, or any way out
    // without a button, is AnswerCancelAll.
    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion& question) override;

private:
    CpMvMsgForm& window;
};

class Form4Progress : public fileops::ProgressSink {
public:
    explicit Form4Progress(Form4& window) : window(window) {}
    void open(const QString& caption, bool centred) override;
    void close() override;
    void setCaption(const QString& caption) override;
    void showItem(const QString& text) override;
    // While a tree is listed the caption says so; the old one comes back after.
    void beginListing() override;
    void endListing() override;
    // The operation the window's cancel button reaches.
    fileops::Cancellable* attach(fileops::Cancellable* operation) override;

private:
    Form4& window;
    QString savedCaption;
};

#pragma once
// The scripted answerer of the dialog service: a test lists the questions it
// expects, in order, with the answers; every question asked is logged (text
// with its CR joins, buttons, icon, title). A question the script did not
// expect, or one that differs from the expectation, fails the test at once
// (a non-fatal failure) and gets the safest answer (Cancel, else No, else
// OK), so nothing waits for a user who is not there.
//
//   testkit::ScriptedDialogs dialogs;
//   dialogs.expectMsgBox("処理を中断してもよろしいのですね！？", ui::vbYes)
//          .withStyle(ui::vbYesNo | ui::vbQuestion);
//   dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { form.objOverWrite.setValue(true); });
//   dialogs.atYield(3, [&] { progress.DedEnd.setValue(true); });
#include "platform/ui/DialogService.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testkit {

struct Question {
    enum Kind { MessageBox, InputBox, OpenFile, SaveFile, Color, Modal };
    Kind kind = MessageBox;
    QString text;    // prompt, dialog title or window name
    int style = 0;   // message boxes: button and icon bits
    QString title;
    QString answer;  // what the script answered, readable
    // Open and save dialogs: what the caller asked for.
    QString fileName;
    QString defaultExtension;
    bool overwritePrompt = false;
    // Open and save dialogs: where the dialog opened and the places it offered.
    QString initialFolder;
    QStringList places;
    QString describe() const;
};

class ScriptedDialogs : public ui::DialogService {
public:
    class Expectation {
    public:
        // Checks the whole style (buttons, icon, default button).
        Expectation& withStyle(int style);
        Expectation& withButtons(int buttons);
        Expectation& withIcon(int icon);
        Expectation& withTitle(const QString& title);
        // Runs when the question is asked, before the answer is given (a
        // disk change at a prompt).
        Expectation& then(std::function<void()> action);

    private:
        friend class ScriptedDialogs;
        Question::Kind kind = Question::MessageBox;
        QString text;
        std::optional<int> style, buttons, icon;
        std::optional<QString> title;
        int msgAnswer = 0;
        QString textAnswer;
        std::optional<QString> pathAnswer;
        std::optional<uint32_t> colorAnswer;
        std::function<void(ui::ModalWindow&)> action;
        std::function<void()> whenAsked;
        bool realLoop = false;
    };

    // Installs itself as the dialog service; the destructor puts the previous
    // one back and fails the test for expectations never used.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    Expectation& expectMsgBox(const QString& text, int answer);
    // A null answer is Cancel.
    Expectation& expectInputBox(const QString& prompt, const QString& answer);
    Expectation& expectOpenFile(std::optional<QString> programPath);
    Expectation& expectSaveFile(std::optional<QString> programPath);
    Expectation& expectColor(std::optional<uint32_t> color);
    // A modal show of the window with that name: the window is shown and the
    // action runs (it should press the button that hides the window). With
    // realLoop the window's own modal event loop runs and the action is
    // posted into it, failing after five seconds if the window stays up.
    Expectation& expectModal(const QString& windowName, std::function<void(ui::ModalWindow&)> action,
                             bool realLoop = false);
    // The n-th DoEvents since install (from 1) runs the action first.
    void atYield(int n, std::function<void()> action);
    // Every DoEvents runs the action first, with its number (for a race
    // staged on a condition rather than a count).
    void atEveryYield(std::function<void(int n)> action);
    // A long loop lets events run at every n-th step it could (1, the
    // default: at every step), whatever the time, so tests see a paced loop
    // deterministically.
    void yieldEvery(int n) { yieldEvery_ = n; }

    const std::vector<Question>& log() const { return log_; }
    const QStringList& failures() const { return failures_; }
    int yieldCount() const { return yields_; }
    // How often a paced loop asked whether it was time to let events run,
    // and how often the answer was yes.
    int paceAsks() const { return paceAsks_; }
    int dueAnswers() const { return dueAnswers_; }
    int pending() const { return int(expected_.size() - next_); }

    // DialogService
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> openFile(const ui::FileDialogRequest& request) override;
    std::optional<QString> saveFile(const ui::FileDialogRequest& request) override;
    std::optional<uint32_t> chooseColor(uint32_t initial) override;
    void runModal(ui::ModalWindow& window) override;
    void yield() override;
    bool yieldDue(int64_t msSinceLastYield) override;

private:
    Expectation& add(Question::Kind kind, const QString& text);
    // The next expectation when it matches the question; else a failure and nullptr.
    const Expectation* take(const Question& q);
    std::optional<QString> fileQuestion(Question::Kind kind, const ui::FileDialogRequest& request);
    void fail(const QString& message);

    std::deque<Expectation> expected_;
    size_t next_ = 0;
    std::vector<Question> log_;
    QStringList failures_;
    std::vector<std::pair<int, std::function<void()>>> yieldActions_;
    std::function<void(int)> everyYield_;
    int yields_ = 0;
    int yieldEvery_ = 1;
    int stepsSinceYield_ = 0;
    int paceAsks_ = 0;
    int dueAnswers_ = 0;
    ui::DialogService* previous_ = nullptr;
};

}  // namespace testkit

/*
 * Answers the program's dialogs from a script instead of showing them. A test queues expectations;
 * each question is checked by take() against the next one in order, answered from it and logged.
 * Questions that do not match are reported as test failures and get a cancelling or cautious
 * answer, so the program can carry on. The object is the dialog service from construction to
 * destruction, when expectations still unasked are reported too. It also decides when the
 * program's long work yields, and runs test actions at those points.
 */
#include "tests/testkit/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace testkit {

namespace {

QString kindName(Question::Kind kind)
{
    switch (kind) {
    case Question::MessageBox: return QStringLiteral("MsgBox");
    case Question::InputBox: return QStringLiteral("InputBox");
    case Question::OpenFile: return QStringLiteral("OpenFile");
    case Question::SaveFile: return QStringLiteral("SaveFile");
    case Question::Color: return QStringLiteral("Color");
    case Question::Modal: return QStringLiteral("Modal");
    }
    return {};
}

// Shows line breaks as the two characters \r or \n, so that a question stays on one line in a
// message and a CR LF can be told from a bare LF.
QString visible(const QString& text)
{
    QString t = text;
    t.replace(u'\r', QStringLiteral("\\r"));
    t.replace(u'\n', QStringLiteral("\\n"));
    return t;
}

// What a user who is not there would least regret.
int safestAnswer(int style)
{
    switch (ui::msgBoxButtons(style)) {
    case ui::vbOKCancel:
    case ui::vbYesNoCancel:
    case ui::vbRetryCancel: return ui::vbCancel;
    case ui::vbYesNo: return ui::vbNo;
    case ui::vbAbortRetryIgnore: return ui::vbAbort;
    default: return ui::vbOK;
    }
}

}  // namespace

// Gives, for example, InputBox title "Name" "Enter:" -> "Bob". The arrow part is absent while the
// answer is empty, as it is when take() reports a mismatch.
QString Question::describe() const
{
    QString d = kindName(kind);
    if (kind == MessageBox)
        d += QStringLiteral(" [%1, %2]").arg(ui::msgBoxButtonsName(style), ui::msgBoxIconName(style));
    if (!title.isEmpty())
        d += QStringLiteral(" title \"%1\"").arg(visible(title));
    d += QStringLiteral(" \"%1\"").arg(visible(text));
    if (!answer.isEmpty())
        d += QStringLiteral(" -> %1").arg(answer);
    return d;
}

// Returns the expectation itself so that calls can be chained. A style compares the whole value;
// withButtons() and withIcon() each compare just that part of it.
ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::withStyle(int s)
{
    style = s;
    return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::withButtons(int b)
{
    buttons = b;
    return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::withIcon(int i)
{
    icon = i;
    return *this;
}

ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::withTitle(const QString& t)
{
    title = t;
    return *this;
}

// For message boxes and file dialogs the action runs after the question has matched and before the
// answer is read and returned, so it can look at the program while the question is open.
ScriptedDialogs::Expectation& ScriptedDialogs::Expectation::then(std::function<void()> action)
{
    whenAsked = std::move(action);
    return *this;
}

ScriptedDialogs::ScriptedDialogs()
{
    previous_ = ui::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::setDialogService(previous_);
    // Entries before next_ were matched; those from next_ on were not reached.
    for (size_t i = next_; i < expected_.size(); ++i) {
        ADD_FAILURE() << "expected " << kindName(expected_[i].kind).toStdString() << " \""
                      << visible(expected_[i].text).toStdString() << "\" was never asked";
    }
}

ScriptedDialogs::Expectation& ScriptedDialogs::add(Question::Kind kind, const QString& text)
{
    expected_.emplace_back();
    Expectation& e = expected_.back();
    e.kind = kind;
    e.text = text;
    return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectMsgBox(const QString& text, int answer)
{
    Expectation& e = add(Question::MessageBox, text);
    e.msgAnswer = answer;
    return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectInputBox(const QString& prompt, const QString& answer)
{
    Expectation& e = add(Question::InputBox, prompt);
    e.textAnswer = answer;
    return e;
}

// No text is stored, because take() does not compare text for file and colour dialogs. nullopt
// answers as Cancel.
ScriptedDialogs::Expectation& ScriptedDialogs::expectOpenFile(std::optional<QString> programPath)
{
    Expectation& e = add(Question::OpenFile, QString());
    e.pathAnswer = std::move(programPath);
    return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectSaveFile(std::optional<QString> programPath)
{
    Expectation& e = add(Question::SaveFile, QString());
    e.pathAnswer = std::move(programPath);
    return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectColor(std::optional<uint32_t> color)
{
    Expectation& e = add(Question::Color, QString());
    e.colorAnswer = color;
    return e;
}

ScriptedDialogs::Expectation& ScriptedDialogs::expectModal(const QString& windowName,
                                                           std::function<void(ui::ModalWindow&)> action, bool realLoop)
{
    Expectation& e = add(Question::Modal, windowName);
    e.action = std::move(action);
    e.realLoop = realLoop;
    return e;
}

// n is compared with the count after it has been raised for the current yield, and several actions
// may share one n.
void ScriptedDialogs::atYield(int n, std::function<void()> action) { yieldActions_.emplace_back(n, std::move(action)); }

void ScriptedDialogs::atEveryYield(std::function<void(int n)> action) { everyYield_ = std::move(action); }

void ScriptedDialogs::fail(const QString& message)
{
    failures_ << message;
    ADD_FAILURE() << message.toStdString();
}

// Matches strictly in order. The result is null on a mismatch or when the script has run out, and
// callers must then supply their own fallback answer.
const ScriptedDialogs::Expectation* ScriptedDialogs::take(const Question& q)
{
    if (next_ >= expected_.size()) {
        fail(QStringLiteral("unexpected question: ") + q.describe());
        return nullptr;
    }
    const Expectation& e = expected_[next_];
    QStringList mismatch;
    if (e.kind != q.kind)
        mismatch << QStringLiteral("a %1").arg(kindName(e.kind));
    // Dialog titles of file and colour dialogs are not part of the match text.
    if ((q.kind == Question::MessageBox || q.kind == Question::InputBox || q.kind == Question::Modal)
        && e.text != q.text)
        mismatch << QStringLiteral("text \"%1\"").arg(visible(e.text));
    // Each of these is compared only if the test set it, and all differences are gathered so that
    // one failure lists them together.
    if (e.style && *e.style != q.style)
        mismatch << QStringLiteral("style %1").arg(*e.style);
    if (e.buttons && *e.buttons != ui::msgBoxButtons(q.style))
        mismatch << QStringLiteral("buttons %1").arg(ui::msgBoxButtonsName(*e.buttons));
    if (e.icon && *e.icon != ui::msgBoxIcon(q.style))
        mismatch << QStringLiteral("icon %1").arg(ui::msgBoxIconName(*e.icon));
    if (e.title && *e.title != q.title)
        mismatch << QStringLiteral("title \"%1\"").arg(visible(*e.title));
    if (!mismatch.isEmpty()) {
        // Both values go into one arg() call, which fills the places in a single pass: a %2 inside
        // the dialog's own text is left alone.
        fail(QStringLiteral("question %1 differs from the script, which expected %2")
                 .arg(q.describe(), mismatch.join(QStringLiteral(", "))));
        return nullptr;
    }
    // Reached only on a match. After a mismatch the same expectation stays next, so one stray
    // question does not shift the rest of the script.
    ++next_;
    return &e;
}

int ScriptedDialogs::msgBox(const QString& prompt, int style, const QString& title)
{
    Question q{Question::MessageBox, prompt, style, title, {}, {}, {}, {}, {}, {}};
    const Expectation* e = take(q);
    if (e && e->whenAsked)
        e->whenAsked();
    // Without a match, a Yes/No box is answered No, for example, and the log marks that answer as
    // unscripted.
    const int answer = e ? e->msgAnswer : safestAnswer(style);
    q.answer = ui::msgBoxResultName(answer) + (e ? QString() : QStringLiteral(" (unscripted)"));
    // Logged after the action, so questions asked by the action come before this one in the log.
    log_.push_back(q);
    return answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString&)
{
    Question q{Question::InputBox, prompt, 0, title, {}, {}, {}, {}, {}, {}};
    const Expectation* e = take(q);
    const QString answer = e ? e->textAnswer : QString();
    // A null string means Cancel, while an empty but non-null one is an accepted empty entry,
    // logged as "".
    q.answer = answer.isNull() ? QStringLiteral("Cancel") : QStringLiteral("\"%1\"").arg(answer);
    log_.push_back(q);
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(const ui::FileDialogRequest& request)
{
    return fileQuestion(Question::OpenFile, request);
}

std::optional<QString> ScriptedDialogs::saveFile(const ui::FileDialogRequest& request)
{
    return fileQuestion(Question::SaveFile, request);
}

std::optional<QString> ScriptedDialogs::fileQuestion(Question::Kind kind, const ui::FileDialogRequest& request)
{
    // The request's title doubles as the question's text, since a file dialog has no prompt of its
    // own.
    Question q{kind, request.title, 0, request.title, {}, {}, {}, {}, {}, {}};
    q.fileName = request.fileName;
    q.defaultExtension = request.defaultExtension;
    q.overwritePrompt = request.overwritePrompt;
    q.initialFolder = request.initialFolder;
    q.places = request.places;
    const Expectation* e = take(q);
    if (e && e->whenAsked)
        e->whenAsked();
    const std::optional<QString> answer = e ? e->pathAnswer : std::nullopt;
    q.answer = answer ? *answer : QStringLiteral("Cancel");
    log_.push_back(q);
    return answer;
}

std::optional<uint32_t> ScriptedDialogs::chooseColor(uint32_t)
{
    Question q{Question::Color, QString(), 0, QString(), {}, {}, {}, {}, {}, {}};
    const Expectation* e = take(q);
    const std::optional<uint32_t> answer = e ? e->colorAnswer : std::nullopt;
    // Logged in hexadecimal without a prefix: 255 appears as ff.
    q.answer = answer ? QString::number(*answer, 16) : QStringLiteral("Cancel");
    log_.push_back(q);
    return answer;
}

// Runs the scripted action on the window either inside its real modal loop or, by default of
// neither, straight after present(). In both cases a window that the action leaves open is a
// failure and is closed here, so the caller gets control back.
void ScriptedDialogs::runModal(ui::ModalWindow& window)
{
    Question q{Question::Modal, window.modalName(), 0, QString(), {}, {}, {}, {}, {}, {}};
    const Expectation* e = take(q);
    // Logged before the action runs, so questions asked from within the window follow it in the
    // log.
    log_.push_back(q);
    if (!e)
        return;   // never shown: nobody would answer it
    // Copied out first, because the action may ask further questions or extend the script while it
    // runs.
    auto action = e->action;
    const bool realLoop = e->realLoop;
    if (realLoop) {
        bool timedOut = false;
        // A zero timer fires only once events are processed, so the action runs inside the loop
        // started below. It holds the window by reference, which therefore has to outlive the
        // loop.
        QTimer::singleShot(0, [&window, action] {
            if (action)
                action(window);
        });
        QTimer guard;
        guard.setSingleShot(true);
        // After five seconds the window is ended from outside, so a forgotten close fails the test
        // instead of hanging it. If the loop ends sooner, guard is destroyed on return and this
        // does not fire.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            window.endModal();
        });
        guard.start(5000);
        window.runModalLoop();
        if (timedOut)
            fail(QStringLiteral("modal window %1 was still shown after its scripted action").arg(q.text));
        return;
    }
    // No event loop is started here: the action has to close the window before it returns.
    window.present();
    if (action)
        action(window);
    if (window.isShown()) {
        fail(QStringLiteral("modal window %1 was still shown after its scripted action").arg(q.text));
        window.endModal();
    }
}

// Counts calls instead of using time, which makes yields repeatable. With yieldEvery_ at 3 and the
// counter at 0, the answers are false, false, true, and then the count starts again.
bool ScriptedDialogs::yieldDue(int64_t)
{
    ++paceAsks_;
    if (++stepsSinceYield_ < yieldEvery_)
        return false;
    stepsSinceYield_ = 0;
    ++dueAnswers_;
    return true;
}

void ScriptedDialogs::yield()
{
    // Raised first, so that actions see the number of the yield they run in.
    ++yields_;
    // The list is walked in place, so an action must not call atYield(), which would grow it
    // during the loop.
    for (auto& [n, action] : yieldActions_) {
        if (n == yields_ && action)
            action();
    }
    if (everyYield_)
        everyYield_(yields_);
    // Last, so that events posted by the actions above can be delivered within this same yield.
    QCoreApplication::processEvents();
}

}  // namespace testkit

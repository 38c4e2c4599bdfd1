// The password window driven as a user drives it: keys typed into its real
// text box, Enter or a click on its button, the close box.
#include "app/tools/scramble/Form5.h"

#include "platform/ui/Application.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/WindowFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString Again = QStringLiteral("もう一度，同じパスワードを入力して下さい");
const QString Mismatch = QStringLiteral("パスワードが一致しません\r再入力して下さい");
const QString Stopped = QStringLiteral("作業を中断しました");
const QString Rule = QStringLiteral("最大８文字までです．日本語は使えません半角英数字で入力");

class PasswordWindow : public ::testing::Test {
protected:
    PasswordWindow() : app(ui::testApp()) {}
    ~PasswordWindow() override { form.Unload(); }

    void open(const QString& mode)
    {
        state.PasswordBuffer = mode;
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    }
    QLineEdit* entry() const { return qobject_cast<QLineEdit*>(form.PassWordText.widget()); }
    // One key press and release per character, as a keyboard (or an input
    // method, for characters no key carries) sends them.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(entry(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(entry(), &release);
        }
    }
    // Types the text into the box and confirms with Enter.
    void enter(const QString& text)
    {
        type(text);
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    // The same, confirmed by a click on the button.
    void click(const QString& text)
    {
        type(text);
        QTest::mouseClick(form.PswOk.widget(), Qt::LeftButton);
    }

    QApplication& app;
    testkit::ScriptedDialogs dialogs;
    AppState state;
    Form5 form{state};
};

TEST_F(PasswordWindow, DesignAndStarEcho)
{
    open(QString());
    EXPECT_EQ(form.Caption(), QStringLiteral("パスワードﾞ入力"));
    EXPECT_EQ(form.PswOk.Caption(), QStringLiteral("確　　　定"));
    EXPECT_EQ(form.Label1.Caption(), Rule);
    type(QStringLiteral("abc1"));
    EXPECT_EQ(form.PassWordText.Text(), QStringLiteral("abc1"));
    // One "*" per character, whatever the desktop's own mask.
    EXPECT_EQ(entry()->displayText(), QStringLiteral("****"));
}

// With the program's fonts the red rule, the entry with the longest
// password it keeps and the button lie whole inside the window.
TEST_F(PasswordWindow, EveryControlAndTextLiesWholeInsideTheWindow)
{
    open(QString());
    type(QStringLiteral("abcdefgh"));
    EXPECT_EQ(testkit::clippedParts(form).join(u'\n').toStdString(), "");
}

TEST_F(PasswordWindow, ConfirmModeTakesTheSameTextTwiceCutToEight)
{
    open(QString());
    dialogs.expectMsgBox(Again, ui::vbOK).withStyle(ui::vbOKOnly);
    enter(QStringLiteral("abcdefghij"));
    EXPECT_TRUE(form.isShown());
    EXPECT_TRUE(form.PassWordText.Text().isEmpty());
    click(QStringLiteral("abcdefghij"));
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(state.PasswordBuffer, QStringLiteral("abcdefgh"));
}

TEST_F(PasswordWindow, MismatchesAskAgainOrGiveUp)
{
    const struct {
        const char* name;
        QString first, second;
        int answer;
    } cases[] = {
        {"case differs", QStringLiteral("Secret"), QStringLiteral("secret"), ui::vbOK},
        {"differs after the eighth character", QStringLiteral("abcdefgh1"), QStringLiteral("abcdefgh2"), ui::vbOK},
        {"given up", QStringLiteral("one"), QStringLiteral("two"), ui::vbCancel},
    };
    for (const auto& c : cases) {
        open(QString());
        dialogs.expectMsgBox(Again, ui::vbOK);
        enter(c.first);
        dialogs.expectMsgBox(Mismatch, c.answer).withButtons(ui::vbOKCancel).withIcon(ui::vbCritical);
        if (c.answer == ui::vbCancel) {
            dialogs.expectMsgBox(Stopped, ui::vbOK).withStyle(ui::vbOKOnly);
            enter(c.second);
            EXPECT_FALSE(form.IsLoaded()) << c.name;
            EXPECT_TRUE(state.PasswordBuffer.isEmpty()) << c.name;
            continue;
        }
        enter(c.second);
        // Starts over: the next entry is a first entry again.
        EXPECT_TRUE(form.isShown()) << c.name;
        dialogs.expectMsgBox(Again, ui::vbOK);
        enter(c.first);
        enter(c.first);
        EXPECT_FALSE(form.IsLoaded()) << c.name;
        EXPECT_EQ(state.PasswordBuffer, c.first.left(8)) << c.name;
    }
}

TEST_F(PasswordWindow, OnceModeTakesTheFirstEntry)
{
    open(QStringLiteral("*decode*"));
    enter(QStringLiteral("pass"));
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(state.PasswordBuffer, QStringLiteral("pass"));

    // An empty entry hands back the empty text: a cancel for the caller.
    open(QStringLiteral("*decode*"));
    enter(QString());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(state.PasswordBuffer.isEmpty());
}

// Whatever had the focus before (another window, the button clicked last
// time), each show puts it into the entry, so that typed keys land there:
// shown twice, as a scramble and then its restore do.
TEST_F(PasswordWindow, EveryShowPutsTheFocusIntoTheEntry)
{
    QWidget before;
    auto* elsewhere = new QLineEdit(&before);
    for (const QString& password : {QStringLiteral("first"), QStringLiteral("second")}) {
        // Another window had the keyboard last.
        before.show();
        before.activateWindow();
        elsewhere->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
        open(QStringLiteral("*decode*"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window())) << password.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), entry()) << password.toStdString();
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClicks(keys, password);
        // Confirmed by a click, which takes the focus to the button.
        QTest::mouseClick(form.PswOk.widget(), Qt::LeftButton);
        EXPECT_FALSE(form.IsLoaded()) << password.toStdString();
        EXPECT_EQ(state.PasswordBuffer, password);
        EXPECT_TRUE(elsewhere->text().isEmpty());
    }
}

TEST_F(PasswordWindow, CloseBoxGivesUpInBothModes)
{
    for (const QString& mode : {QString(), QStringLiteral("*decode*")}) {
        open(mode);
        if (mode.isEmpty()) {
            dialogs.expectMsgBox(Again, ui::vbOK);
            enter(QStringLiteral("abc"));
        }
        type(QStringLiteral("abc"));
        form.window()->close();
        EXPECT_FALSE(form.IsLoaded()) << mode.toStdString();
        EXPECT_TRUE(state.PasswordBuffer.isEmpty()) << mode.toStdString();
    }
}

// Eight characters of more than nine bytes would be cut by the library into
// a password nobody can give again: refused, and the entry is taken anew.
TEST_F(PasswordWindow, PasswordOverNineBytesIsRefused)
{
    for (const QString& mode : {QString(), QStringLiteral("*decode*")}) {
        open(mode);
        dialogs.expectMsgBox(Rule, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        enter(QStringLiteral("ぱすわーど"));
        EXPECT_TRUE(form.isShown()) << mode.toStdString();
        EXPECT_TRUE(form.PassWordText.Text().isEmpty());
        if (mode.isEmpty()) {
            dialogs.expectMsgBox(Again, ui::vbOK);
            enter(QStringLiteral("aaaaaaaé"));   // nine bytes fit
        }
        enter(QStringLiteral("aaaaaaaé"));
        EXPECT_FALSE(form.IsLoaded()) << mode.toStdString();
        EXPECT_EQ(state.PasswordBuffer, QStringLiteral("aaaaaaaé"));
    }
}

}  // namespace

// The input gate: while its condition holds, the user's presses, keys and
// close boxes do not reach the program's windows, except the windows let
// through and modal dialogs; what the program does itself goes on.
#include "UiTest.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/InputGate.h"
#include "platform/ui/TextBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ui;

namespace {

class ButtonForm : public Form {
public:
    explicit ButtonForm(const char* name) : Form(name) {}
    CommandButton Command1{this, "Command1", "OK"};
    TextBox Text1{this, "Text1"};

protected:
    void design() override
    {
        setWidth(4000);
        setHeight(3000);
        Command1.Move(100, 100, 1200, 400);
        Text1.Move(100, 700, 2000, 300);
    }
};

class InputGateTest : public UiTest {
protected:
    InputGateTest()
    {
        main.Command1.Click.connect([this] { ++mainClicks; });
        progress.Command1.Click.connect([this] { ++progressClicks; });
        main.Show();
        progress.Show();
        processEvents();
    }

    void clickBoth()
    {
        QTest::mouseClick(main.Command1.widget(), Qt::LeftButton);
        QTest::mouseClick(progress.Command1.widget(), Qt::LeftButton);
    }

    bool busy = false;
    InputGate gate{[this] { return busy; }};
    ButtonForm main{"MainForm"};
    ButtonForm progress{"ProgressForm"};
    int mainClicks = 0;
    int progressClicks = 0;
};

// Keys as the window system delivers them: to the window, and from there
// to the pop-up that is up, if any.
void typeInto(QWidget& window, const std::vector<Qt::Key>& keys)
{
    for (Qt::Key key : keys)
        QTest::keyClick(window.windowHandle(), key);
}

// What a test leaves up must not grab the next test's input.
void closePopUps()
{
    while (QWidget* popUp = QApplication::activePopupWidget())
        popUp->close();
}

}  // namespace

TEST_F(InputGateTest, WhileBusyOnlyTheWindowLetThroughTakesClicks)
{
    gate.letThrough(progress);
    busy = true;
    clickBoth();
    EXPECT_EQ(mainClicks, 0);
    EXPECT_EQ(progressClicks, 1);

    busy = false;
    clickBoth();
    EXPECT_EQ(mainClicks, 1);
    EXPECT_EQ(progressClicks, 2);
}

TEST_F(InputGateTest, KeysAreRefusedWhileBusy)
{
    busy = true;
    main.Text1.SetFocus();
    QTest::keyClicks(main.Text1.widget(), "abc");
    EXPECT_EQ(main.Text1.Text(), QString());

    busy = false;
    QTest::keyClicks(main.Text1.widget(), "abc");
    EXPECT_EQ(main.Text1.Text(), QStringLiteral("abc"));
}

TEST_F(InputGateTest, WhatTheProgramDoesItselfGoesOn)
{
    busy = true;
    main.Command1.Click();   // a handler calling another
    main.Text1.setText(QStringLiteral("set"));
    EXPECT_EQ(mainClicks, 1);
    EXPECT_EQ(main.Text1.Text(), QStringLiteral("set"));
    EXPECT_TRUE(gate.refuses(main.Command1.widget()));
}

// A question asked while an operation runs (a message box, the overwrite
// question) must still be answerable.
TEST_F(InputGateTest, AModalDialogTakesClicksWhileBusy)
{
    busy = true;
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("Yes"), &dialog);
    int answered = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++answered;
        dialog.accept();
    });
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(main.Command1.widget(), Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);   // never hangs the test
    dialog.exec();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(mainClicks, 0);
}

// A question's own pop-ups (the file dialog's completion list and its
// drop-down lists) grab every key while they are up: they take input with
// the dialog, or the whole program would take none.
TEST_F(InputGateTest, PopUpsOfAModalDialogTakeKeysWhileBusy)
{
    busy = true;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    name->setCompleter(new QCompleter(QStringList{QStringLiteral("/tmp"), QStringLiteral("/usr")}, &dialog));
    auto* kind = new QComboBox(&dialog);
    kind->addItems({QStringLiteral("すべて"), QStringLiteral("*.1")});
    layout->addWidget(name);
    layout->addWidget(kind);
    QTimer::singleShot(0, [&] {
        dialog.activateWindow();
        processEvents();
        name->setFocus();
        typeInto(dialog, {Qt::Key_Slash});
        EXPECT_EQ(QApplication::activePopupWidget(), name->completer()->popup());
        typeInto(dialog, {Qt::Key_U, Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(name->text(), QStringLiteral("/usr"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        kind->setFocus();
        typeInto(dialog, {Qt::Key_F4});
        EXPECT_NE(QApplication::activePopupWidget(), nullptr);
        typeInto(dialog, {Qt::Key_Down, Qt::Key_Return});
        EXPECT_EQ(kind->currentIndex(), 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        closePopUps();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(mainClicks, 0);
}

// A pop-up goes with the window it was opened from: one of a refused
// window is refused too.
TEST_F(InputGateTest, APopUpOfARefusedWindowIsRefused)
{
    QWidget window;
    auto* kind = new QComboBox(&window);
    kind->addItems({QStringLiteral("a"), QStringLiteral("b")});
    window.show();
    window.activateWindow();
    processEvents();
    auto pickSecond = [&] {
        kind->showPopup();   // the program's own doing
        typeInto(window, {Qt::Key_Down, Qt::Key_Return});
        closePopUps();
    };

    busy = true;
    pickSecond();
    EXPECT_EQ(kind->currentIndex(), 0);

    busy = false;
    pickSecond();
    EXPECT_EQ(kind->currentIndex(), 1);
}

// The input gate: while its condition holds, the user's presses, keys and
// close boxes do not reach the program's windows, except the windows let
// through and modal dialogs; what the program does itself goes on.
#include "UiTest.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/InputGate.h"
#include "platform/ui/TextBox.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

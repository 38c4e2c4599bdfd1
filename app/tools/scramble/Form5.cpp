#include "app/tools/scramble/Form5.h"

#include "app/tools/scramble/ScrambleRules.h"

#include "platform/ui/DialogService.h"

Form5::Form5(AppState& state) : ui::Form(QStringLiteral("Form5")), state(state)
{
    PswOk.Click.connect([this] { PswOk_Click(); });
}

void Form5::design()
{
    setCaption(QStringLiteral("パスワードﾞ入力"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    // The rule takes three lines in the program's face, whose lines stand
    // further apart than the designs' own: the window is a little wider
    // and taller than they drew it, so that the rule shows whole.
    MoveClient(4155, 3450, 2145, 2010);

    PassWordText.Move(270, 90, 1605, 450);
    PassWordText.setPasswordChar(QStringLiteral("*"));
    PassWordText.setAlignment(ui::vbCenter);
    PassWordText.setFont(QStringLiteral("ＭＳ ゴシック"), 15.75);

    Label1.Move(90, 600, 1965, 870);
    Label1.setForeColor(ui::rgb(255, 0, 0));
    Label1.setWordWrap(true);
    Label1.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);

    PswOk.Move(240, 1560, 1665, 375);
    // Enter in the entry confirms, as a click on the button does.
    PswOk.setDefault(true);
}

void Form5::Form_Load()
{
    AwaitingFirstEntry = true;
    ModeText.clear();
    FirstEntry.clear();
    if (!state.PasswordBuffer.isEmpty()) {
        AwaitingFirstEntry = false;
        ModeText = state.PasswordBuffer;
        FirstEntry = state.PasswordBuffer;
    }
    PassWordText.setText(QString());
    // The window may keep the focus where the last show left it (the button,
    // when it was clicked): each show takes the keys into the entry.
    PassWordText.SetFocus();
}

void Form5::Form_QueryUnload(bool& cancel, int unloadMode)
{
    (void)cancel;
    if (unloadMode == ui::vbFormControlMenu)
        state.PasswordBuffer.clear();
}

void Form5::takeEntryAgain()
{
    PassWordText.setText(QString());
    // Without a window manager nothing hands the keyboard back to this
    // window when the message box before closes: it asks for it.
    if (window()->isVisible())
        window()->activateWindow();
    PassWordText.SetFocus();
}

void Form5::closeWith(const QString& password)
{
    state.PasswordBuffer = password;
    Unload();
}

void Form5::PswOk_Click()
{
    const QString typed = PassWordText.Text();
    // Only the first 8 characters are kept, and the library keeps 9 bytes of
    // them: a password that would not fit is refused here, never cut
    // silently into one that cannot be given again.
    if (!scramble::passwordFits(scramble::keptPassword(typed))) {
        ui::MsgBox(Label1.Caption(), ui::vbOKOnly | ui::vbCritical);
        if (ModeText.isEmpty()) {
            FirstEntry.clear();
            AwaitingFirstEntry = true;
        }
        takeEntryAgain();
        return;
    }
    if (AwaitingFirstEntry) {
        FirstEntry = typed;
        AwaitingFirstEntry = false;
        ui::MsgBox(QStringLiteral("もう一度，同じパスワードを入力して下さい"), ui::vbOKOnly);
        takeEntryAgain();
        return;
    }
    if (typed == FirstEntry || !ModeText.isEmpty()) {
        closeWith(scramble::keptPassword(typed));
        return;
    }
    if (ui::MsgBox(QStringLiteral("パスワードが一致しません\r再入力して下さい"), ui::vbOKCancel | ui::vbCritical)
        == ui::vbOK) {
        FirstEntry.clear();
        AwaitingFirstEntry = true;
        takeEntryAgain();
        return;
    }
    ui::MsgBox(QStringLiteral("作業を中断しました"), ui::vbOKOnly);
    closeWith(QString());
}

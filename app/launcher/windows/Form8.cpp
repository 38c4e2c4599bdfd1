/*
 * Shows the auto-shrink delay and the click mode from the shared AppState and writes them back.
 * Form_Load fills the controls, the two option handlers show or hide the seconds field, and
 * Command1_Click checks the input, stores it and unloads the form. Until that check passes the
 * state stays as it was.
 */
#include "Form8.h"

#include "app/launcher/logic/DelayText.h"

#include "platform/ui/DialogService.h"

// Both references are kept, so the state and the launcher window must outlive this form.
Form8::Form8(AppState& state, ui::Form& launcher)
    : ui::Form(QStringLiteral("Form8")), state(state), launcher(launcher)
{
    Option1.Click.connect([this] { Option1_Click(); });
    Option2.Click.connect([this] { Option2_Click(); });
    Command1.Click.connect([this] { Command1_Click(); });
}

void Form8::Form_Load()
{
    Move(launcher.Left() + 600, launcher.Top() + 600);
    if (state.AutoShrinkDelay != 0) {
        Option2.setValue(true);
        Text1.setVisible(true);
        Label1.setVisible(true);
        Text1.setText(delaytext::secondsText(state.AutoShrinkDelay));
    } else {
        // Text1 is not filled here; picking Option2 later shows the text it already holds.
        Option1.setValue(true);
        Text1.setVisible(false);
        Label1.setVisible(false);
    }
    if (state.SingleClickRun)
        Option3.setValue(true);
    else
        Option4.setValue(true);
}

void Form8::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // Closed from the desktop: apply as "設定" does (which may refuse the
    // text and keep the dialog).
    if (unloadMode == ui::vbFormControlMenu) {
        // The desktop's close is cancelled first because Command1_Click unloads the form itself
        // once the values are stored; on refused text it returns early and the form stays open.
        cancel = true;
        Command1_Click();
    }
}

void Form8::Option1_Click()
{
    Label1.setVisible(false);
    Text1.setVisible(false);
}

void Form8::Option2_Click()
{
    Label1.setVisible(true);
    Text1.setVisible(true);
}

void Form8::Command1_Click()
{
    int delay = 0;
    // With Option1 chosen the delay stays 0 and the hidden text is not checked, so bad text there
    // cannot block closing.
    if (!Option1.Value()) {
        const auto taken = delaytext::delayFromSeconds(Text1.Text());
        if (!taken) {
            ui::MsgBox(QStringLiteral("0から65までの数字を入力して下さい．"), ui::vbOKOnly | ui::vbExclamation);
            Text1.SetFocus();
            return;
        }
        delay = *taken;
    }
    // Both values are written together, after the only early return.
    state.AutoShrinkDelay = delay;
    state.SingleClickRun = Option3.Value();
    Unload();
}

void Form8::design()
{
    setCaption(QStringLiteral("Rancher  Option"));
    setBorderStyle(ui::vbFixedToolWindow);
    setShowInTaskbar(false);
    setMinButton(false);
    setMaxButton(false);
    setControlBox(false);
    // Larger than designed, so that the 11.25-point bold captions show
    // whole in the fonts this desktop has.
    MoveClient(0, 0, 6405, 1695);
    setFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25, true);

    Frame1.Move(60, 0, 2775, 1260);
    Option1.Move(120, 330, 1050, 375);
    Option2.Move(1260, 330, 1050, 375);
    Option2.setValue(true);
    Text1.Move(120, 750, 615, 345);
    Text1.setText(QStringLiteral("20"));
    Text1.setAlignment(ui::vbCenter);
    Label1.Move(780, 765, 1905, 360);

    Frame2.Move(2895, 0, 3450, 1155);
    Option3.Move(120, 330, 3300, 375);
    Option3.setValue(true);
    Option4.Move(120, 720, 3300, 375);
    // Margins are 60 units: the button ends at 4695 + 1650 = 6345, level with Frame2's right edge
    // and 60 short of the client width.
    Command1.Move(4695, 1215, 1650, 420);
}

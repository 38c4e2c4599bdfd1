#include "Form8.h"

#include "app/launcher/logic/DelayText.h"

#include "platform/ui/DialogService.h"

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
    if (!Option1.Value()) {
        const auto taken = delaytext::delayFromSeconds(Text1.Text());
        if (!taken) {
            ui::MsgBox(QStringLiteral("0から65までの数字を入力して下さい．"), ui::vbOKOnly | ui::vbExclamation);
            Text1.SetFocus();
            return;
        }
        delay = *taken;
    }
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
    MoveClient(0, 0, 5730, 1410);
    setFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25, true);

    Frame1.Move(60, 0, 2535, 1035);
    Option1.Move(120, 270, 1050, 315);
    Option2.Move(1260, 270, 1050, 315);
    Option2.setValue(true);
    Text1.Move(120, 600, 615, 330);
    Text1.setText(QStringLiteral("20"));
    Text1.setAlignment(ui::vbCenter);
    Label1.Move(780, 630, 1695, 300);

    Frame2.Move(2655, 0, 2955, 750);
    Option3.Move(120, 225, 2760, 240);
    Option3.setValue(true);
    Option4.Move(120, 480, 2760, 240);
    Command1.Move(3960, 780, 1650, 285);
    // The window's 11.25 points would clip the captions in its designed size
    // with the fonts this desktop has.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Frame1, &Option1, &Option2, &Text1, &Label1, &Frame2,
                                                               &Option3, &Option4, &Command1})
        c->setFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true);
}

#include "RancherDialog.h"

#include "RancherForm.h"

#include "app/launcher/logic/LauncherPrograms.h"

#include "platform/ui/Color.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Screen.h"

const QString RancherDialog::RefusedText = QStringLiteral("ダブルクォーテーションと改行は使えません．");

RancherDialog::RancherDialog(RancherForm& launcher) : ui::Form(QStringLiteral("RancherDialog")), launcher(launcher)
{
    TitleText.GotFocus.connect([this] { TitleText_GotFocus(); });
    SpeaceText.GotFocus.connect([this] { SpeaceText_GotFocus(); });
    AppliText.GotFocus.connect([this] { applitext_GotFocus(); });
    Command4.Click.connect([this] { Command4_Click(); });
    Command5.Click.connect([this] { Command5_Click(); });
    Frame2.DragDrop.connect([this](ui::Control* src, int x, int y) { Frame2_DragDrop(src, x, y); });
}

void RancherDialog::Form_Load() { Move(ui::Screen::Width() / 2 - 3126, ui::Screen::Height() / 2 - 1350); }

void RancherDialog::Form_Activate()
{
    // The focus a window gives its first box as it comes up raises no
    // GotFocus: the box is chosen and selected here, so typing replaces its text.
    ui::Control* active = ActiveControl();
    if (!active) {
        TitleText.SetFocus();
        return;
    }
    for (ui::TextBox* box : {&TitleText, &SpeaceText, &AppliText})
        if (active == box)
            selectAll(*box);
}

void RancherDialog::Form_QueryUnload(bool& cancel, int unloadMode)
{
    // Closed by the desktop: the dialog's own cancel, which unloads it.
    if (unloadMode == ui::vbFormControlMenu) {
        cancel = true;
        Command5_Click();
    }
}

void RancherDialog::selectAll(ui::TextBox& box)
{
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
}

void RancherDialog::TitleText_GotFocus() { selectAll(TitleText); }
void RancherDialog::SpeaceText_GotFocus() { selectAll(SpeaceText); }
void RancherDialog::applitext_GotFocus() { selectAll(AppliText); }

void RancherDialog::Command4_Click()
{
    // The launcher list holds each text between double quotes, one a line.
    // The folder box counts only in a change; a registration takes the
    // dropped program's folder.
    for (ui::TextBox* box : {&TitleText, &SpeaceText, &AppliText}) {
        if (box == &AppliText && !launcher.ChangeMode)
            continue;
        if (!launcherprograms::canStore(box->Text())) {
            ui::MsgBox(RefusedText, ui::vbOKOnly | ui::vbExclamation);
            box->SetFocus();
            return;
        }
    }
    launcher.RancherRecord_Click();
}

void RancherDialog::Command5_Click() { launcher.RancherCancel_Click(); }

void RancherDialog::Frame2_DragDrop(ui::Control*, int, int)
{
    Show();
    TitleText.SetFocus();
}

void RancherDialog::design()
{
    setCaption(QStringLiteral("ﾗﾝﾁｬｰ設定ﾀﾞｲｱﾛｸﾞ"));
    setBorderStyle(ui::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(ui::rgb(128, 128, 128));
    // Sized by its client area, the frame's margin on every side: the
    // designed outer size leaves the buttons' lower half under the frame.
    MoveClient(0, 0, 72 + 6012 + 72, 72 + 2184 + 72);
    Frame2.Move(72, 72, 6012, 2184);
    Frame2.setForeColor(ui::rgb(0, 64, 0));
    Label2.Move(156, 396, 1152, 252);
    Label2.setForeColor(ui::rgb(192, 0, 0));
    TitleText.Move(1368, 324, 4455, 345);
    TitleText.setText(QStringLiteral("タイトル名"));
    Label3.Move(156, 804, 1092, 252);
    Label3.setForeColor(ui::rgb(192, 0, 0));
    SpeaceText.Move(1356, 720, 4455, 345);
    SpeaceText.setText(QStringLiteral("分類名"));
    Label1.Move(156, 1180, 1128, 264);
    AppliText.Move(1356, 1100, 4455, 345);
    Command4.Move(1332, 1584, 1245, 345);
    EXELabel.Move(2664, 1620, 1848, 252);
    EXELabel.setForeColor(ui::rgb(255, 0, 0));
    Command5.Move(4572, 1548, 1245, 345);
}

#include "RancherForm.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

RancherForm::RancherForm(AppState& state, LauncherHooks hooks)
    : ui::Form(QStringLiteral("RancherForm")), state(state), hooks(std::move(hooks))
{
    mnuTavoCall.Click.connect([this] { mnuTavoCall_Click(); });
    mnuEnd.Click.connect([this] { mnuEnd_Click(); });
}

void RancherForm::showResident()
{
    state.LauncherResident = true;
    Show();
}

void RancherForm::Form_Load() { setOverlay(true); }

void RancherForm::Form_QueryUnload(bool& cancel, int unloadMode)
{
    if (unloadMode == ui::vbFormControlMenu && !ClosingLauncher) {
        // The close box quits as the menu does. Running the whole close here
        // (and refusing this unload, which the close has already done) lets
        // the question and the end of the program come after the window has
        // gone, never inside its own unload.
        cancel = true;
        mnuEnd_Click();
        return;
    }
    setOverlay(false);
}

void RancherForm::Form_Unload(bool& cancel)
{
    (void)cancel;
    if (ClosingLauncher)
        return;
    // Unloaded from elsewhere: the launcher is closed all the same.
    ClosingLauncher = true;
    finishClose();
}

void RancherForm::mnuTavoCall_Click()
{
    if (hooks.showMainWindow)
        hooks.showMainWindow();
}

void RancherForm::mnuEnd_Click()
{
    if (ClosingLauncher)
        return;
    ClosingLauncher = true;
    Unload();
    finishClose();
}

void RancherForm::finishClose()
{
    // Cleared before anything is asked: ending the program unloads the main
    // window, which only hides itself while the launcher counts as open.
    state.LauncherResident = false;
    const bool mainVisible = hooks.mainWindowVisible ? hooks.mainWindowVisible() : true;
    if (!mainVisible) {
        if (ui::MsgBox(QStringLiteral("ファイル管理システムも終了しますか？"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
            if (hooks.endProgram)
                hooks.endProgram();
            else
                ui::Application::End();
        } else if (hooks.showMainWindow) {
            hooks.showMainWindow();
        }
    }
    ClosingLauncher = false;
}

void RancherForm::setOverlay(bool visible)
{
    if (hooks.setRunningOverlay)
        hooks.setRunningOverlay(visible);
}

void RancherForm::design()
{
    setCaption(QStringLiteral("ランチャー"));
    setBorderStyle(ui::vbSizable);
    Move(1200, 1200, 5400, 1800);
    notice.Move(240, 240, 4800, 720);
    notice.setWordWrap(true);
}

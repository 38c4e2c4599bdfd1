#pragma once
// The launcher window: a single modeless window that can stay open while
// the main window is hidden. While it is loaded the main window's launcher
// button is covered, and LauncherResident tells the main window's close
// handling to hide rather than end. Quitting it (menu or close box) gives
// the user the main window back, or the choice to end the program when
// the main window is hidden. The icon grid and the entry list come later.
#include "LauncherHooks.h"

#include "app/state/AppState.h"

#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"

class RancherForm : public ui::Form {
public:
    explicit RancherForm(AppState& state, LauncherHooks hooks = {});
    void setHooks(LauncherHooks hooks) { this->hooks = std::move(hooks); }

    ui::Menu mnuIconMain{this, "mnuIconMain", QStringLiteral("メニュー")};
    ui::Menu mnuTavoCall{&mnuIconMain, "mnuTavoCall", QStringLiteral("ファイル管理を表示")};
    ui::Menu mnuEnd{&mnuIconMain, "mnuEnd", QStringLiteral("終了")};
    ui::Label notice{this, "notice", QStringLiteral("アイコンの一覧（アプリケーションの登録と起動）はまだ用意されていません。")};

    // What the start-up and the launcher button do: mark the launcher
    // resident, then show it (a second show only brings it to the front).
    void showResident();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void mnuTavoCall_Click();
    void mnuEnd_Click();

protected:
    void design() override;

private:
    // The steps after the window has gone: release the main window, and
    // when it is hidden ask whether to end the program too.
    void finishClose();
    void setOverlay(bool visible);

    AppState& state;
    LauncherHooks hooks;
    // Set while a close runs, so that the unload it causes starts no second one.
    bool ClosingLauncher = false;
};

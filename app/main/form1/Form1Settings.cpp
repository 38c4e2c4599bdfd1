// The settings file and the exit button.
#include "app/main/form1/Form1.h"

#include "app/main/logic/SettingsFile.h"
#include "app/main/logic/SettingsLayout.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

void Form1::LoadSettings()
{
    const QString path = SettingsFile::defaultPath();
    Settings settings;
    settings.takeOptions(state);
    const SettingsLoadResult result = SettingsFile::load(path, settings);

    if (result.status == SettingsLoadStatus::Missing) {
        ui::MsgBox(QStringLiteral("イニシャルファイルが見つかりません．\rシステムの初期値で開きます．"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    }
    if (result.status == SettingsLoadStatus::Broken || refusedSettingsRecord(settings) != 0) {
        ui::MsgBox(QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイルを削除しますので，\r"
                                  "もう一度起動して下さい"),
                   ui::vbOKOnly);
        core::deleteFile(path);
        // The start-up stops here: nothing after the settings may run.
        SettingsBroken = true;
        ui::Application::End();
        return;
    }

    settings.giveOptions(state);
    // The window's size first: each change lays the window out afresh,
    // then the bars and controls take their recorded places.
    setTop(settings.Form1Top);
    setLeft(settings.Form1Left);
    setWidth(settings.Form1Width);
    setHeight(settings.Form1Height);
    MainLayout layout = currentLayout();
    takeLayout(settings, layout);
    applyLayout(layout);
    setBackColor(static_cast<ui::Color>(settings.Form1BackColor));
    ListView1.setBackColor(static_cast<ui::Color>(settings.ListView1BackColor));
    TreeViewSeparatorLine.setBackColor(static_cast<ui::Color>(settings.TreeViewSeparatorLineBackColor));
    TreeViewListViewSeparatorLine.setBackColor(static_cast<ui::Color>(settings.TreeViewListViewSeparatorLineBackColor));
    MytxtToolTip.setBackColor(static_cast<ui::Color>(settings.MytxtToolTipBackColor));
    Combo1.setBackColor(static_cast<ui::Color>(settings.Combo1BackColor));
    warpPaths.setPaths(settings.WarpPaths);
}

void Form1::SaveSettings()
{
    Settings settings;
    settings.takeOptions(state);
    settings.Form1Top = Top();
    settings.Form1Left = Left();
    putLayout(settings, currentLayout());
    settings.Form1BackColor = static_cast<int32_t>(BackColor());
    settings.ListView1BackColor = static_cast<int32_t>(ListView1.BackColor());
    settings.TreeViewSeparatorLineBackColor = static_cast<int32_t>(TreeViewSeparatorLine.BackColor());
    settings.TreeViewListViewSeparatorLineBackColor = static_cast<int32_t>(TreeViewListViewSeparatorLine.BackColor());
    settings.MytxtToolTipBackColor = static_cast<int32_t>(MytxtToolTip.BackColor());
    settings.Combo1BackColor = static_cast<int32_t>(Combo1.BackColor());
    settings.WarpPaths = warpPaths.paths();

    // Written to a temporary file and renamed into place: a failed save
    // leaves the last good file.
    if (SettingsFile::save(SettingsFile::defaultPath(), settings) != core::DataFileStatus::Ok)
        ui::MsgBox(QStringLiteral("tavo.ini　ファイルが開けませんでした．\r設定は，保存されません"),
                   ui::vbOKOnly | ui::vbCritical);
}

void Form1::SystemEnd_MouseDown(int, int, int, int) { pressToolButton(SystemEnd); }

void Form1::SystemEnd_MouseMove(int, int, int, int) { showToolHint(SystemEnd); }

void Form1::SystemEnd_MouseUp(int, int, int, int)
{
    releaseToolButton(SystemEnd);
    if (ui::MsgBox(QStringLiteral("終了します。\rよろしいですね？"), ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
        return;
    SaveSettings();
    if (state.LauncherResident) {
        Hide();
        return;
    }
    // Its unload handler ends the program.
    Unload();
}

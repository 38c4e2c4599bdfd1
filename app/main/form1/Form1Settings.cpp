// The settings file and the exit button.
#include "app/main/form1/Form1.h"

#include "app/main/logic/SettingsFile.h"
#include "app/main/logic/SettingsLayout.h"

#include "platform/core/DataFileReader.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

void Form1::LoadSettings()
{
    const QString path = SettingsFile::defaultPath();
    Settings settings;
    settings.takeOptions(state);
    settings.Layout = layout::record(currentLayout());
    const SettingsLoadResult result = SettingsFile::load(path, settings);

    if (result.status == SettingsLoadStatus::Missing) {
        ui::MsgBox(QStringLiteral("イニシャルファイルが見つかりません．\rシステムの初期値で開きます．"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    }
    if (result.status == SettingsLoadStatus::Broken || refusedSettingsRecord(settings) != 0) {
        // Kept aside, never deleted: the user may want what it held, and a
        // rename works whatever the file's own mode.
        core::Error err;
        if (const auto aside = core::moveAsideBroken(path, &err))
            ui::MsgBox(QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイルを\r%1\r"
                                      "に移しましたので，もう一度起動して下さい")
                           .arg(*aside),
                       ui::vbOKOnly);
        else
            ui::MsgBox(QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイル\r%1\r"
                                      "を移せませんでした．取り除いてから，もう一度起動して下さい")
                           .arg(path),
                       ui::vbOKOnly | ui::vbCritical);
        // The start-up stops here: nothing after the settings may run.
        SettingsBroken = true;
        ui::Application::End();
        return;
    }

    settings.giveOptions(state);
    const TwipsRect place{settings.Form1Left, settings.Form1Top, settings.Layout.FormWidth,
                          settings.Layout.FormHeight};
    if (layout::isUsablePlace(place, screenAreas())) {
        // The window's size first: each change lays the window out afresh,
        // then the bars and controls take their recorded places.
        setTop(place.top);
        setLeft(place.left);
        setWidth(place.width);
        setHeight(place.height);
        MainLayout m = currentLayout();
        layout::apply(m, settings.Layout);
        applyLayout(m);
    } else {
        // A window off every screen or too small to use would leave the
        // program running with nothing to click: it opens as designed.
        placeAtDesignSizeOnScreen();
    }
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
    settings.Layout = layout::record(currentLayout());
    settings.Form1BackColor = static_cast<int32_t>(BackColor());
    settings.ListView1BackColor = static_cast<int32_t>(ListView1.BackColor());
    settings.TreeViewSeparatorLineBackColor = static_cast<int32_t>(TreeViewSeparatorLine.BackColor());
    settings.TreeViewListViewSeparatorLineBackColor = static_cast<int32_t>(TreeViewListViewSeparatorLine.BackColor());
    settings.MytxtToolTipBackColor = static_cast<int32_t>(MytxtToolTip.BackColor());
    settings.Combo1BackColor = static_cast<int32_t>(Combo1.BackColor());
    settings.WarpPaths = warpPaths.paths();

    // Written to a temporary file and renamed into place: a failed save
    // leaves the last good file.
    switch (SettingsFile::save(SettingsFile::defaultPath(), settings)) {
    case core::DataFileStatus::Ok:
        break;
    case core::DataFileStatus::ValueRefused:
        // The entry checks keep such values out; should one slip through,
        // say what it is rather than blame the file.
        ui::MsgBox(QStringLiteral("tavo.ini　に書けない文字（\"，改行）を含む設定があります．\r設定は，保存されません"),
                   ui::vbOKOnly | ui::vbCritical);
        break;
    default:
        ui::MsgBox(QStringLiteral("tavo.ini　ファイルが開けませんでした．\r設定は，保存されません"),
                   ui::vbOKOnly | ui::vbCritical);
        break;
    }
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

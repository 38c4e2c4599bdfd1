/*
 * Copies the options between the settings and the shared state, one method for each direction.
 * Both must name the same fields: one left out of takeOptions would keep its old value here, and
 * one left out of giveOptions would never reach the state. Layout, colours, window position and
 * warp paths stay untouched.
 */
#include "app/main/logic/Settings.h"

void Settings::takeOptions(const AppOptions& state)
{
    ConfirmOverwrite = state.ConfirmOverwrite;
    ListPattern = state.ListPattern;
    ListAttrMask = state.ListAttrMask;
    LauncherAtStart = state.LauncherAtStart;
    ShowLogo = state.ShowLogo;
    LauncherFirst = state.LauncherFirst;
    ScrollSpeed = state.ScrollSpeed;
    ReservedSetting = state.ReservedSetting;
    TrashEnabled = state.TrashEnabled;
    SoundOn = state.SoundOn;
    FloppyFastDrag = state.FloppyFastDrag;
}

void Settings::giveOptions(AppOptions& state) const
{
    state.ConfirmOverwrite = ConfirmOverwrite;
    state.ListPattern = ListPattern;
    state.ListAttrMask = ListAttrMask;
    state.LauncherAtStart = LauncherAtStart;
    state.ShowLogo = ShowLogo;
    state.LauncherFirst = LauncherFirst;
    state.ScrollSpeed = ScrollSpeed;
    state.ReservedSetting = ReservedSetting;
    state.TrashEnabled = TrashEnabled;
    state.SoundOn = SoundOn;
    state.FloppyFastDrag = FloppyFastDrag;
}

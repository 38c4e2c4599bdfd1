#pragma once
// What the window refuses to take from a settings file.
#include "app/main/logic/Settings.h"

// The first record (1-based) whose value the window refuses, 0 when it
// takes them all: a list pattern that names more than files of the folder
// in hand, a negative size, a colour that is no RGB value. A size or place
// that the window takes but that leaves it unusable or off the screen is
// the window's to mend (layout::isUsablePlace), not a broken file.
int refusedSettingsRecord(const Settings& settings);

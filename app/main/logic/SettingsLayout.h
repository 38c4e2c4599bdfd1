#pragma once
// Between the settings file's records and the window: the layout records
// (6 to 25) to and from the geometry model, and the check of what the
// window refuses to take from a file.
#include "app/main/logic/LayoutModel.h"
#include "app/main/logic/Settings.h"

// Records 6 to 25 from the layout (the window's width and height included).
void putLayout(Settings& settings, const MainLayout& layout);
// Records 8 to 25 into the layout: the bars' and controls' places. The
// window's own size and place are set by the window, which resizes first.
void takeLayout(const Settings& settings, MainLayout& layout);

// The first record (1-based) whose value the window refuses, 0 when it
// takes them all: a list pattern that names more than files of the folder
// in hand, a negative size, a colour that is no RGB value.
int refusedSettingsRecord(const Settings& settings);

#pragma once
// The window's responsiveness while it works: a timer asks for a turn of
// the event loop every millisecond, and the longest gap between two turns
// is the longest the window could not answer.
#include <functional>

namespace bench {

// Runs work from the event loop and returns the longest gap, in
// milliseconds, between two turns while it runs and during the
// turnsAfter turns that follow it (what it left to lay out counts too).
double longestStall(const std::function<void()>& work, int turnsAfter = 1);

}  // namespace bench

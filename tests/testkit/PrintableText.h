#pragma once
// A case's text in a test's output and in a test's name.
#include <string>
#include <string_view>

namespace testkit {

// Printable ASCII only, the rest escaped as \xNN, so that a case with
// control bytes or UTF-8 still reads in the runner's output.
std::string printable(std::string_view text);

// A test name made from a case's text, for tables whose cases have none:
// letters and digits as they stand, every other character by its name
// ("*" Star, "." Dot, " " Blank, ...) or as U and its code point (X and the
// byte where the text is no UTF-8); "Empty" for no text. Two texts that
// differ give different names, but for a name written out ("Star" and "*").
std::string nameFrom(std::string_view text);

}  // namespace testkit

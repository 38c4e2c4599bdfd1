#pragma once
// Test names carry the case: printable ASCII only, the rest escaped as \xNN,
// so a case with control bytes or UTF-8 still reads in the runner's output.
#include <string>
#include <string_view>

namespace testkit {

std::string printable(std::string_view text);

}  // namespace testkit

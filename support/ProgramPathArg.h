#pragma once
// Texts handed to the library are UTF-8; a path that is not is refused
// rather than guessed at.
#include <QString>
#include <optional>

namespace fshelp {

// The program path a caller's text spells, or nullopt for a null pointer
// or bytes that are not UTF-8.
std::optional<QString> programPathArg(const char* text);

}  // namespace fshelp

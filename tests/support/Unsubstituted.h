#pragma once
// A protected file's body with the byte substitution undone: the plain
// bytes in the body's order, for tests of that order.
#include "ProtectedFileFormat.h"

#include <cstdint>
#include <string>

inline std::string unsubstituted(const std::string& body)
{
    std::string plain;
    for (char c : body)
        plain.push_back(static_cast<char>(fshelp::protectedfile::bodyByteSubstitution(static_cast<uint8_t>(c))));
    return plain;
}

#pragma once
// Bytes that look random and are the same at every run: file contents for
// tests that split, join, copy or check files. Different seeds give
// different contents.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

std::string patternBytes(size_t bytes, uint32_t seed);

}  // namespace testkit

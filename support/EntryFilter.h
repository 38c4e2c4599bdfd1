#pragma once
// Which entries the enumeration reports, and the size it answers.
#include <cstdint>
#include <string_view>

namespace fshelp {

// Longest name written, without its NUL; a longer one is skipped, not cut.
inline constexpr size_t kMaxNameBytes = 259;

// The attribute word as the filters see it: only "normal" (128) reads as 0.
uint32_t attributeWord(uint32_t attributes);

bool passesFolderFilter(uint32_t attributes, std::string_view name);
bool passesFileFilter(uint32_t attributes, std::string_view name, int32_t mask);

// With a mask holding every bit the platform can report for a file (1, 2,
// 4, 32 and temporary 256), every file passes whatever its word says, so
// its stored attributes need not be read. The program's usual 39 is not
// such a mask: a file marked temporary alone fails it.
bool maskPassesEveryFile(int32_t mask);

// The low 32 bits read as signed, except that -1 (the end) becomes -2.
int32_t sizeResult(int64_t size);

}  // namespace fshelp

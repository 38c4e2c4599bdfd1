#pragma once
// Positioned reads that insist on the whole count.
#include "platform/core/FileService.h"

namespace fshelp {

// True when all n bytes at offset were read.
bool readFullyAt(core::File& file, void* buffer, int64_t n, int64_t offset);

}  // namespace fshelp

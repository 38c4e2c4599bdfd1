#pragma once
// The body's byte shuffles over whole blocks, each byte passed through
// BodyByteSubstitution; vector code where the processor has it.
#include <cstddef>

namespace fshelp::protectedfile {

// out[2k] = sub(front[k]), out[2k+1] = sub(backEnd[-1-k]) for k < count.
void interleaveBlock(const char* front, const char* backEnd, size_t count, char* out);

// out[k] = sub(in[2k]) for k < count.
void evenBytesForward(const char* in, size_t count, char* out);

// out[k] = sub(last[-2k]) for k < count.
void evenBytesBackward(const char* last, size_t count, char* out);

}  // namespace fshelp::protectedfile

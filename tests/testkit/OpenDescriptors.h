#pragma once
// How many descriptors the process holds open, for tests that check that
// an operation gives back every descriptor it opened.

namespace testkit {

// The entries of /proc/self/fd, less the one the count itself reads.
int openDescriptorCount();

}  // namespace testkit

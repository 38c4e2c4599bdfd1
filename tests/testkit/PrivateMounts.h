#pragma once
// A mount namespace of the test program's own: what its tests mount never
// shows outside it, and it goes with the process however the process ends.
//
// unshare refuses a process that has threads, so the test program's main
// enters it before anything starts one: tavo_test(... PRIVATE_MOUNTS) links
// such a main (library testkit_privatemounts).
#include <string>

namespace testkit {

// Enters a private mount namespace: as root directly, as an ordinary user
// inside a user namespace where the user is root. Where neither works the
// process goes on in the machine's namespace, and privateMountsProblem()
// says why.
void enterPrivateMounts();

// Empty when the process runs in a private mount namespace; else why not.
const std::string& privateMountsProblem();

// Whether the program tried to enter one (tavo_test's PRIVATE_MOUNTS),
// whether or not the kernel let it.
bool privateMountsTried();

}  // namespace testkit

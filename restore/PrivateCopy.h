#pragma once
// A disk cannot be taken out while a program runs from it or a process
// holds a folder on it open. The restore program therefore copies itself to
// a private folder outside the disk, leaves the disk's folder and starts the
// copy, which removes its own image at once and carries on; it remembers
// where it was started from.
#include <string>

namespace joinback {

// The path of the program file the user started (on the disk). Returns in
// the private copy (or, when no copy can be made, in the original process);
// the original process otherwise becomes the copy and does not return.
std::string continueFromPrivateCopy(char** argv);

}  // namespace joinback

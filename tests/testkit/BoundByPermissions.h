#pragma once
// Files' permissions as an ordinary user meets them, also where the tests
// run as root: check runs in a child process whose power to pass over
// permissions (read, write and search any file) is dropped. What check
// changes on disk stays; what it changes in memory goes with the child.
//
//   ::chmod(folder, 0300);   // may be written, not listed
//   EXPECT_TRUE(testkit::boundByPermissions([] { return ...; }));
#include <functional>

namespace testkit {

// Whether check returned true in the child (false when it could not run).
bool boundByPermissions(const std::function<bool()>& check);

}  // namespace testkit

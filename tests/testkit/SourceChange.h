#pragma once
// What another program may do to a file while it is being copied: each
// leaves it another file than the one the copy opened. For the tables of
// the copy tests, staged from a fault injector's action.
#include <QString>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testkit {

enum class SourceChange {
    Emptied,     // truncated to nothing
    Shortened,   // truncated to half its length
    Grown,       // bytes appended
    Rewritten,   // every byte changed, the same length, last written a second later
};
void PrintTo(SourceChange change, std::ostream* os);
const char* nameOf(SourceChange change);
const std::vector<SourceChange>& allSourceChanges();

// Does it to the file at native (in place: the same inode); fails the test
// when it cannot.
void changeFile(const std::string& native, SourceChange change);

// Stages change on the file at sourceNative when a copy writes to target
// (a program path) for the nth time. The value returned holds what the
// source holds just after the change, and nothing until it came.
std::shared_ptr<const std::optional<std::string>> changeAtWrite(const QString& target, const std::string& sourceNative,
                                                                 SourceChange change, int nth = 1);

}  // namespace testkit

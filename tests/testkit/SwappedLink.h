#pragma once
// A link put in a file's place between the look at its name and the change
// of its attributes, as another program could: the fault injector swaps it
// in once the nth attribute change asked for on the name has looked at the
// entry. The link points at a file outside; a test then checks that this
// file kept its marks, which a change passed on through the link would alter.
//
//   testkit::setMarks(drives.native(Outside), {0444, "2"});
//   testkit::swapForLinkAtAttributeChange(drives, Named, Outside);
//   ... the operation on Named ...
//   EXPECT_EQ(testkit::marksOf(drives.native(Outside)), (testkit::FileMarks{0444, "2"}));
#include "tests/testkit/DriveFixture.h"

#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>

namespace testkit {

// What an attribute change alters: the permission bits (compared as bits,
// since root passes over them) and the attribute text user.tavo.attrib.
struct FileMarks {
    mode_t mode = 0;
    std::optional<std::string> attribute;   // nullopt: none stored
    bool operator==(const FileMarks&) const = default;
};
void PrintTo(const FileMarks& marks, std::ostream* os);

// Both read and set without following a link at native.
FileMarks marksOf(const std::string& native);
void setMarks(const std::string& native, const FileMarks& marks);

// Arms the swap of the file at name (a program path) for a link to outside:
// a symbolic link, or a hard link (outside then on the same file system).
enum class LinkKind { Symbolic, Hard };
void PrintTo(LinkKind kind, std::ostream* os);
void swapForLinkAtAttributeChange(DriveFixture& drives, const QString& name, const QString& outside, int nth = 1,
                                  LinkKind kind = LinkKind::Symbolic);

}  // namespace testkit

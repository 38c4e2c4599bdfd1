/*
 * Reads, sets and prints the marks of a file, its permission bits and one extended attribute, and
 * stages the swap of a file for a link. The swap runs inside the fault injector's check of the nth
 * attribute change on a name, so the code under test finds the link where its file was. Marks read
 * before and after can then show whether the change reached the file outside.
 */
#include "tests/testkit/SwappedLink.h"

#include "platform/core/FaultInjector.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iomanip>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace testkit {

namespace {
constexpr const char* AttributeName = "user.tavo.attrib";
}  // namespace

// GoogleTest picks this up for its failure messages. Mode 0644 without an attribute prints as
// {mode 0644, attribute none}.
void PrintTo(const FileMarks& marks, std::ostream* os)
{
    *os << "{mode " << std::oct << std::setfill('0') << std::setw(4) << marks.mode << std::dec << ", attribute "
        << (marks.attribute ? '"' + *marks.attribute + '"' : std::string("none")) << "}";
}

// lstat and lgetxattr look at a symbolic link itself, not at its target.
FileMarks marksOf(const std::string& native)
{
    FileMarks marks;
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0)
        ADD_FAILURE() << "cannot look at " << native;
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    marks.mode = st.st_mode & 07777;
    char buf[64];
    const ssize_t n = ::lgetxattr(native.c_str(), AttributeName, buf, sizeof buf);
    // An attribute that is there but empty gives an empty string; a missing one leaves the field
    // unset.
    if (n >= 0)
        marks.attribute = std::string(buf, static_cast<size_t>(n));
    return marks;
}

// Marks without an attribute remove it, and ENODATA counts as success because there was none to
// remove. If the attribute step fails, the mode is not touched.
void setMarks(const std::string& native, const FileMarks& marks)
{
    // The attribute first: for anyone but root it needs write access.
    const bool done = (marks.attribute ? ::lsetxattr(native.c_str(), AttributeName, marks.attribute->data(),
                                                     marks.attribute->size(), 0)
                                             == 0
                                       : ::lremovexattr(native.c_str(), AttributeName) == 0 || errno == ENODATA)
                      && ::chmod(native.c_str(), marks.mode) == 0;
    if (!done)
        ADD_FAILURE() << "cannot mark " << native;
}

void PrintTo(LinkKind kind, std::ostream* os) { *os << (kind == LinkKind::Hard ? "HardLink" : "SymbolicLink"); }

void swapForLinkAtAttributeChange(DriveFixture& drives, const QString& name, const QString& outside, int nth,
                                  LinkKind kind)
{
    // The names are copied but drives is held by reference, so the fixture must still exist when
    // the action runs.
    core::faults().onCall(core::FsOp::SetAttributes, name, [&drives, name, outside, kind] {
        if (kind == LinkKind::Hard)
            drives.swapForHardLink(name, outside);
        else
            drives.swapForLink(name, outside);
    }, nth);
}

}  // namespace testkit

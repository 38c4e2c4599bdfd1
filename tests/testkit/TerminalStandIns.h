#pragma once
// A text editor that runs in a terminal (Terminal=true), the desktop's
// default for plain text, and stand-ins for terminal programs on a PATH of
// their own. A stand-in records its name, its working folder and its
// arguments, one a line, and starts nothing.
//
//   testkit::TerminalStandIns terminals(drives, dataHome, configHome);   // before GIO's first look
//   terminals.usePath({"x-terminal-emulator"});
//   ... open a .txt ...
//   EXPECT_EQ(terminals.recorded(), (Lines{"x-terminal-emulator", folder, "-e", terminals.editor(), doc}));
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScopedEnvironment.h"

#include <string>
#include <vector>

namespace testkit {

class TerminalStandIns {
public:
    // Writes the editor's entry into dataHome/applications and makes it the
    // default for text/plain in configHome/mimeapps.list.
    TerminalStandIns(DriveFixture& drives, const std::string& dataHome, const std::string& configHome);

    // PATH holds stand-ins of these names and nothing else (none: an empty
    // folder); the old PATH comes back with the object.
    void usePath(const std::vector<std::string>& terminals);
    // The entry's program, by its Linux path (it never runs).
    const std::string& editor() const { return editor_; }
    // What a stand-in recorded, once it has (up to 20 s); empty when none did.
    std::vector<std::string> recorded() const;
    // Whether a record is there now, and forgetting it.
    bool hasRecord() const;
    void clear() const;

private:
    DriveFixture& drives_;
    std::string editor_;
    std::string record_;
    ScopedEnvironment path_;
};

}  // namespace testkit

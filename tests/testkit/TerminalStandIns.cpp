/*
 * Sets up an editor's desktop entry and shell scripts that pose as terminals, then reads back what
 * such a script wrote. The constructor must come before usePath, as it fixes the record's path
 * that the scripts have written into them. One record file serves all the scripts, so call clear
 * between two launches, or recorded returns the earlier one at once.
 */
#include "tests/testkit/TerminalStandIns.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testkit {

namespace {

void writeScript(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
    // A new file has no execute permission, and without it the script could not be started.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace

TerminalStandIns::TerminalStandIns(DriveFixture& drives, const std::string& dataHome, const std::string& configHome)
    : drives_(drives)
{
    const std::string own = drives.scratch();
    editor_ = own + "/tavo-test-editor";
    record_ = own + "/terminal.record";
    writeScript(editor_, "#!/bin/sh\nexit 0\n");
    // An output stream creates a file but not its folders, so these come first.
    std::filesystem::create_directories(dataHome + "/applications");
    std::filesystem::create_directories(configHome);
    std::ofstream(dataHome + "/applications/tavo-test-editor.desktop")
        << "[Desktop Entry]\nType=Application\nName=Editor\nExec=" << editor_
        << " %f\nTerminal=true\nMimeType=text/plain;\n";
    std::ofstream(configHome + "/mimeapps.list") << "[Default Applications]\ntext/plain=tavo-test-editor.desktop\n";
}

void TerminalStandIns::usePath(const std::vector<std::string>& terminals)
{
    // Each script writes a .tmp file and renames it, so the record never shows up half written.
    // The script takes its name from $0 without the folder, so one text serves every terminal.
    const std::string folder = drives_.scratch();
    // Builtins and full paths only: PATH holds nothing else.
    for (const std::string& name : terminals)
        writeScript(folder + '/' + name, "#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; pwd; printf '%s\\n' \"$@\"; } > '"
                                             + record_ + ".tmp' && /bin/mv '" + record_ + ".tmp' '" + record_ + "'\n");
    path_.set("PATH", folder);
}

std::vector<std::string> TerminalStandIns::recorded() const
{
    // A detached process writes it: wait for the whole record to appear.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hasRecord() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // After a timeout the file cannot be opened and the list stays empty.
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool TerminalStandIns::hasRecord() const { return std::filesystem::exists(record_); }

// Removing a record that is not there is no error.
void TerminalStandIns::clear() const { std::filesystem::remove(record_); }

}  // namespace testkit

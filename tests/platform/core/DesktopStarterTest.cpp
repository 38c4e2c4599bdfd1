// Starts real (tiny) programs: a script that writes its working folder and
// arguments to a file. The desktop's associations come from a private
// XDG data and config folder set up before GIO is first used. GLib fixes
// those folders at its first look, so each test needs a process of its own,
// as CTest runs them; the whole binary in one process fails the two tests
// that open a document.
#include <gio/gio.h>

#include "platform/core/DesktopStarter.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/TerminalStandIns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace core;

namespace {

std::string readWhenComplete(const std::string& path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(path);
        if (in) {
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return all;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "<nothing within 20 s>";
}

void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

class DesktopStarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.build({"C:\\bin\\", "C:\\work dir\\", "C:\\docs\\a b.txt=text", "C:\\docs\\data.zzqq=x",
                      "C:\\bin\\plain.exe=not runnable"});
        result = drives.native("C:\\result");
        const std::string script = "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + result
                                   + ".tmp' && mv '" + result + ".tmp' '" + result + "'\n";
        writeFile(drives.native("C:\\bin\\tool.sh"), script, 0755);

        // A private desktop: one application, the default for plain text.
        xdg = drives.scratch();
        ::mkdir((xdg + "/data").c_str(), 0755);
        ::mkdir((xdg + "/data/applications").c_str(), 0755);
        ::mkdir((xdg + "/config").c_str(), 0755);
        writeFile(xdg + "/data/applications/tavo-test-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + drives.native("C:\\bin\\tool.sh")
                      + " %f\nMimeType=text/plain;\n");
        writeFile(xdg + "/config/mimeapps.list", "[Default Applications]\ntext/plain=tavo-test-viewer.desktop\n");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(xdg + "/data"));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(xdg + "/config"));
    }

    std::vector<std::string> lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }

    testkit::DriveFixture drives{QStringLiteral("C")};
    std::string result;
    std::string xdg;
    DesktopStarter starter;
};

TEST_F(DesktopStarterTest, StartsWithArgumentsAsGivenInTheWorkingFolder)
{
    const int code = starter.start(QStringLiteral("C:\\bin\\tool.sh"),
                                   {QStringLiteral("a b"), QStringLiteral("C:\\x y"), QStringLiteral("$HOME;|`")},
                                   QStringLiteral("C:\\work dir"), WindowNormalFocus);
    EXPECT_GT(code, 32);
    EXPECT_EQ(lines(readWhenComplete(result)),
              (std::vector<std::string>{drives.native("C:\\work dir"), "a b", "C:\\x y", "$HOME;|`"}));
}

TEST_F(DesktopStarterTest, StartRefusals)
{
    const struct {
        const char* program;
        const char* folder;
        int code;
    } cases[] = {
        {"C:\\bin\\plain.exe", "C:\\work dir", StartAccessDenied},   // no execute bit
        {"C:\\bin\\missing.exe", "C:\\work dir", StartFileNotFound},
        {"C:\\bin", "C:\\work dir", StartAccessDenied},              // a folder
        {"C:\\bin\\tool.sh", "C:\\nowhere", StartPathNotFound},
        {"no-such-program-anywhere", "C:\\work dir", StartFileNotFound},
        {"Q:\\x.exe", "C:\\work dir", StartFileNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(starter.start(QString::fromUtf8(c.program), {}, QString::fromUtf8(c.folder), WindowNormalFocus),
                  c.code)
            << c.program;
}

TEST_F(DesktopStarterTest, LocatesProgramsByPathOrName)
{
    EXPECT_EQ(DesktopStarter::locateProgram(QStringLiteral("C:\\bin\\tool.sh")), drives.native("C:\\bin\\tool.sh"));
    EXPECT_EQ(DesktopStarter::locateProgram(QStringLiteral("/bin/sh")), "/bin/sh");
    const auto sh = DesktopStarter::locateProgram(QStringLiteral("sh"));
    ASSERT_TRUE(sh);
    EXPECT_EQ(sh->front(), '/');
    EXPECT_FALSE(DesktopStarter::locateProgram(QStringLiteral("bin/sh")));
    EXPECT_FALSE(DesktopStarter::locateProgram(QString()));
}

TEST_F(DesktopStarterTest, FindExecutableCodes)
{
    const FoundProgram viewer = starter.findExecutable(QStringLiteral("C:\\docs\\a b.txt"));
    EXPECT_GT(viewer.code, 32);
    EXPECT_EQ(viewer.program, QStringLiteral("C:\\bin\\tool.sh"));
    const FoundProgram itself = starter.findExecutable(QStringLiteral("C:\\bin\\tool.sh"));
    EXPECT_GT(itself.code, 32);
    EXPECT_EQ(itself.program, QStringLiteral("C:\\bin\\tool.sh"));
    EXPECT_EQ(starter.findExecutable(QStringLiteral("C:\\docs\\missing.txt")).code, StartFileNotFound);
    EXPECT_EQ(starter.findExecutable(QStringLiteral("C:\\docs\\data.zzqq")).code, StartNoAssociation);
}

TEST_F(DesktopStarterTest, OpenDocumentRunsTheAssociatedProgramInTheWorkingFolder)
{
    EXPECT_GT(starter.openDocument(QStringLiteral("C:\\docs\\a b.txt"), QStringLiteral("C:\\work dir"),
                                   WindowNormalFocus),
              32);
    EXPECT_EQ(lines(readWhenComplete(result)),
              (std::vector<std::string>{drives.native("C:\\work dir"), drives.native("C:\\docs\\a b.txt")}));
    EXPECT_EQ(starter.openDocument(QStringLiteral("C:\\docs\\data.zzqq"), QString(), WindowNormalFocus),
              StartNoAssociation);
    EXPECT_EQ(starter.openDocument(QStringLiteral("C:\\docs\\gone.txt"), QString(), WindowNormalFocus),
              StartFileNotFound);
}

// On a FAT or NTFS stick every file carries the execute bit: a text file
// there is still a document for its viewer, not a program to run.
TEST_F(DesktopStarterTest, AnExecutableBitAloneDoesNotMakeADocumentAProgram)
{
    ::chmod(drives.native("C:\\docs\\a b.txt").c_str(), 0755);
    const FoundProgram viewer = starter.findExecutable(QStringLiteral("C:\\docs\\a b.txt"));
    EXPECT_GT(viewer.code, 32);
    EXPECT_EQ(viewer.program, QStringLiteral("C:\\bin\\tool.sh"));
    EXPECT_GT(starter.openDocument(QStringLiteral("C:\\docs\\a b.txt"), QStringLiteral("C:\\work dir"),
                                   WindowNormalFocus),
              32);
    EXPECT_EQ(lines(readWhenComplete(result)),
              (std::vector<std::string>{drives.native("C:\\work dir"), drives.native("C:\\docs\\a b.txt")}));
}

// The default for plain text is an editor that runs in a terminal, and
// PATH holds terminal stand-ins of a test's choosing.
class TerminalEntryTest : public DesktopStarterTest {
protected:
    void SetUp() override
    {
        DesktopStarterTest::SetUp();
        terminals.emplace(drives, xdg + "/data", xdg + "/config");
        drives.build({"C:\\docs\\it's \"a b\".txt=text"});
    }

    std::optional<testkit::TerminalStandIns> terminals;
    const QString doc = QStringLiteral("C:\\docs\\it's \"a b\".txt");
};

// Debian's terminal first, else the first of GLib's terminals on PATH, each
// with the flag that hands on the arguments after it one by one.
TEST_F(TerminalEntryTest, AnEntryRunsInTheDebianTerminalFirstElseInGLibsFirstWithItsOwnFlag)
{
    const QString editor = QString::fromStdString(terminals->editor());
    DesktopEntry entry{QStringLiteral("Editor"), editor + QStringLiteral(" --new %f"), {}, {},
                       QStringLiteral("Application"), false, false, true};
    const QString file = QString::fromStdString(drives.native(doc));
    const struct {
        std::vector<std::string> path;
        const char* terminal;
        const char* flag;
    } cases[] = {
        {{"x-terminal-emulator", "xterm", "gnome-terminal"}, "x-terminal-emulator", "-e"},
        {{"xterm", "gnome-terminal"}, "gnome-terminal", "--"},
        {{"xterm", "mate-terminal"}, "mate-terminal", "-x"},
        {{"xterm", "xfce4-terminal"}, "xfce4-terminal", "-x"},
        {{"xterm", "konsole"}, "konsole", "-e"},
        {{"xterm", "tilix"}, "xterm", "-e"},
        {{"xterm"}, "xterm", "-e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        terminals->usePath(c.path);
        const auto command = DesktopStarter::entryCommand(entry, QStringLiteral("/apps/editor.desktop"), {file});
        ASSERT_TRUE(command.has_value());
        ASSERT_FALSE(command->isEmpty());
        EXPECT_EQ(std::filesystem::path(command->first().toStdString()).filename(), c.terminal);
        EXPECT_EQ(command->mid(1), (QStringList{QString::fromLatin1(c.flag), editor, QStringLiteral("--new"), file}));
    }

    // The program by its Linux path, found on PATH as the terminal would.
    terminals->usePath({"xterm"});
    DesktopEntry byName = entry;
    byName.exec = QStringLiteral("xterm --new %f");
    const auto named = DesktopStarter::entryCommand(byName, QString(), {file});
    ASSERT_TRUE(named.has_value());
    ASSERT_EQ(named->size(), 5);
    EXPECT_TRUE(named->at(2).startsWith(u'/') && named->at(2).endsWith(QStringLiteral("/xterm"))) << named->at(2).toStdString();
    EXPECT_EQ(named->mid(3), (QStringList{QStringLiteral("--new"), file}));

    // Into a shell's text the name cannot go; a program that is not there,
    // no terminal, or only one that would join the arguments: nothing.
    DesktopEntry shell = entry;
    shell.exec = QStringLiteral("sh -c \"") + editor + QStringLiteral(" %f\"");
    EXPECT_FALSE(DesktopStarter::entryCommand(shell, QString(), {file}).has_value());
    DesktopEntry missing = entry;
    missing.exec = QStringLiteral("tavo-no-such-program %f");
    EXPECT_FALSE(DesktopStarter::entryCommand(missing, QString(), {file}).has_value());
    for (const std::vector<std::string>& path : {std::vector<std::string>{}, std::vector<std::string>{"tilix"}}) {
        terminals->usePath(path);
        EXPECT_FALSE(DesktopStarter::entryCommand(entry, QString(), {file}).has_value());
    }

    // An entry that needs no terminal starts as its Exec line says.
    entry.terminal = false;
    EXPECT_EQ(DesktopStarter::entryCommand(entry, QString(), {file}),
              (QStringList{editor, QStringLiteral("--new"), file}));
}

TEST_F(TerminalEntryTest, OpeningTheDocumentStartsTheTerminalThatIsThere)
{
    const std::string file = drives.native(doc);
    const std::string folder = drives.native("C:\\work dir");

    // Only Debian's terminal: it runs the entry's program with the file, each
    // one argument, in the working folder.
    terminals->usePath({"x-terminal-emulator"});
    EXPECT_GT(starter.openDocument(doc, QStringLiteral("C:\\work dir"), WindowNormalFocus), 32);
    EXPECT_EQ(terminals->recorded(),
              (std::vector<std::string>{"x-terminal-emulator", folder, "-e", terminals->editor(), file}));

    // Debian's terminal comes before one GLib knows, which serves without it.
    terminals->clear();
    terminals->usePath({"x-terminal-emulator", "xterm"});
    EXPECT_GT(starter.openDocument(doc, QStringLiteral("C:\\work dir"), WindowNormalFocus), 32);
    EXPECT_EQ(terminals->recorded(),
              (std::vector<std::string>{"x-terminal-emulator", folder, "-e", terminals->editor(), file}));
    terminals->clear();
    terminals->usePath({"xterm"});
    EXPECT_GT(starter.openDocument(doc, QStringLiteral("C:\\work dir"), WindowNormalFocus), 32);
    EXPECT_EQ(terminals->recorded(), (std::vector<std::string>{"xterm", folder, "-e", terminals->editor(), file}));

    // None at all: the start fails as it did, and nothing runs.
    terminals->clear();
    terminals->usePath({});
    EXPECT_EQ(starter.openDocument(doc, QStringLiteral("C:\\work dir"), WindowNormalFocus), StartAccessDenied);
    EXPECT_FALSE(terminals->hasRecord());
}

TEST(RecordingStarter, RecordsAndAnswersAsTold)
{
    auto& rec = testkit::RecordingStarter::install();
    rec.startResult = StartAccessDenied;
    EXPECT_EQ(programStarter().start(QStringLiteral("C:\\a.exe"), {QStringLiteral("x y")}, QStringLiteral("C:\\w"),
                                     WindowMinimizedFocus),
              StartAccessDenied);
    rec.findResult = {StartNoAssociation, {}};
    EXPECT_EQ(programStarter().findExecutable(QStringLiteral("C:\\d.txt")).code, StartNoAssociation);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].kind, testkit::RecordingStarter::Kind::Start);
    EXPECT_EQ(rec.calls[0].args, QStringList{QStringLiteral("x y")});
    EXPECT_EQ(rec.calls[0].workingFolder, QStringLiteral("C:\\w"));
    EXPECT_EQ(rec.calls[0].windowState, WindowMinimizedFocus);
    EXPECT_EQ(rec.calls[1].program, QStringLiteral("C:\\d.txt"));
    testkit::RecordingStarter::uninstall();
    EXPECT_EQ(dynamic_cast<testkit::RecordingStarter*>(&programStarter()), nullptr);
}

}  // namespace

// The applications folders by program, over temporary folders with entries
// written here: the Exec line's program, TryExec, hidden and unshown
// entries, files that are no entries, and precedence between folders.
#include "platform/core/DesktopEntryIndex.h"

#include "tests/testkit/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

using namespace core;

namespace {

// Makes the parent folders first, so a test can name a path in a folder that does not exist yet.
// An existing file is cut to nothing and written anew. The mode is set by chmod, so the process's
// umask cannot take bits away from it.
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that ends with this statement, so the text is flushed and the file
    // closed before the mode changes.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

// Puts the group header and the keys shared by the tests in front of the body. The type is fixed
// as Application, so a test of another type writes its whole text itself.
std::string entryText(const std::string& body) { return "[Desktop Entry]\nType=Application\nName=x\n" + body; }

// One Exec line and the program expected from it; an empty program means that the line names none.
struct ExecCase {
    const char* name;
    const char* line;   // as the key file gives it, its own escapes undone
    const char* program;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ExecProgramTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecProgramTest, TakesTheFirstWordByTheQuotingRules)
{
    EXPECT_EQ(execProgram(QString::fromUtf8(GetParam().line)), GetParam().program);
}

// Without the C++ escapes, the third line reads "/opt/a\$b\"c" %f. Inside the quotes a backslash
// gives way to the character after it, so the program is /opt/a$b"c. The env line skips the
// command env and both assignments before it reaches /usr/bin/tool. A quote that never closes
// yields no program, not a part of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecProgramTest,
    ::testing::Values(ExecCase{"PlainWithFieldCode", "/usr/bin/editor %F", "/usr/bin/editor"},
                      ExecCase{"QuotedWithBlanks", "\"/opt/my apps/run me\" --new %U", "/opt/my apps/run me"},
                      ExecCase{"EscapedDollarAndQuote", "\"/opt/a\\$b\\\"c\" %f", "/opt/a$b\"c"},
                      ExecCase{"BareName", "viewer --page 1", "viewer"},
                      ExecCase{"PastEnvAssignments", "env LANG=C GDK_SCALE=2 /usr/bin/tool %u", "/usr/bin/tool"},
                      ExecCase{"UnclosedQuote", "\"/usr/bin/tool %f", ""},
                      ExecCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// GoogleTest builds a new fixture for each test, so the tests share no files. The members are
// initialised in the order they are declared: root needs dir, and the three paths below it need
// root, so that order has to stay.
class DesktopEntryIndexTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string root = dir.path().toStdString();
    std::string home = root + "/home/applications";
    std::string system = root + "/system/applications";
    std::string bin = root + "/bin";

    // Makes an executable script and returns its full path, ready to go into an Exec line or a
    // lookup.
    std::string program(const std::string& name)
    {
        const std::string path = bin + "/" + name;
        writeFile(path, "#!/bin/sh\n", 0755);
        return path;
    }
    // The order of the list is the precedence: home comes before system. Each call builds a new
    // index, so call it after the entry files have been written.
    DesktopEntryIndex index() const { return DesktopEntryIndex({home, system}); }
    // The marker keeps a lookup that found no entry apart from an entry whose icon is empty.
    static std::string iconOf(const DesktopEntry* e) { return e ? e->icon.toStdString() : std::string("<none>"); }
};

TEST_F(DesktopEntryIndexTest, AnEntryFileGivesItsTypeAndFlags)
{
    const std::string file = home + "/a.desktop";
    writeFile(file, entryText("Exec=\"/opt/my apps/run me\" %U\nIcon=accessories-editor\nNoDisplay=true\nHidden=yes\n"));
    const std::optional<DesktopEntry> e = readDesktopEntry(file);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, QStringLiteral("Application"));
    EXPECT_TRUE(e->noDisplay);
    EXPECT_FALSE(e->hidden);   // not a Boolean of the format
    // The file is replaced whole, so the earlier Hidden=yes cannot affect the second reading.
    writeFile(file, entryText("Hidden=true\n"));
    EXPECT_TRUE(readDesktopEntry(file)->hidden);
}

TEST_F(DesktopEntryIndexTest, FilesThatAreNoEntriesAreRefused)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"garbage.desktop", "\x01\x02 not a key file [[\n=\n"},
        {"nogroup.desktop", "[Something Else]\nExec=/bin/x\n"},
        {"empty.desktop", ""},
    };
    for (const auto& [name, text] : files) {
        writeFile(home + "/" + name, text);
        EXPECT_FALSE(readDesktopEntry(home + "/" + name)) << name;
    }
    // The suffix alone does not make an entry: a folder with a fitting name is refused too.
    std::filesystem::create_directories(home + "/folder.desktop");
    EXPECT_FALSE(readDesktopEntry(home + "/folder.desktop"));
    // A FIFO would never end a read.
    ASSERT_EQ(::mkfifo((home + "/fifo.desktop").c_str(), 0644), 0);
    EXPECT_FALSE(readDesktopEntry(home + "/fifo.desktop"));
    // All five refused names are still in the folder, so the index has to pass over them, and must
    // not block on the FIFO while it does so.
    EXPECT_EQ(DesktopEntryIndex({home}).size(), 0u);
}

TEST_F(DesktopEntryIndexTest, TheIndexFindsAProgramByExecTryExecOrAName)
{
    const std::string byExec = program("by-exec");
    const std::string byTry = program("by-try");
    const std::string byName = program("by-name");
    const std::string unknown = program("unknown");
    writeFile(home + "/exec.desktop", entryText("Exec=" + byExec + " %f\nIcon=exec-icon\n"));
    // The Exec line names a wrapper, so only TryExec can lead from this entry to by-try.
    writeFile(home + "/try.desktop", entryText("Exec=wrapper --run\nTryExec=" + byTry + "\nIcon=/icons/try.png\n"));
    writeFile(system + "/name.desktop", entryText("Exec=by-name %U\nIcon=name-icon\n"));
    // The entry in the system folder gives the bare name by-name, which has to be looked up on
    // PATH. The variable is therefore set before the index is built, with bin in front.
    const testkit::ScopedEnvironment path("PATH", bin + ":/usr/bin:/bin");

    const DesktopEntryIndex idx = index();
    EXPECT_EQ(idx.size(), 3u);
    EXPECT_EQ(iconOf(idx.entryForProgram(byExec)), "exec-icon");
    EXPECT_EQ(iconOf(idx.entryForProgram(byTry)), "/icons/try.png");
    EXPECT_EQ(iconOf(idx.entryForProgram(byName)), "name-icon");
    EXPECT_EQ(iconOf(idx.entryForProgram(unknown)), "<none>");
    // A program of the same name elsewhere is another program.
    const std::string other = root + "/elsewhere/by-name";
    writeFile(other, "#!/bin/sh\n", 0755);
    EXPECT_EQ(iconOf(idx.entryForProgram(other)), "<none>");
}

// The entry names the link while the lookup asks for the file behind it, and the other way round
// for a lookup by link. Both succeed only if links are resolved on both sides.
TEST_F(DesktopEntryIndexTest, AProgramReachedThroughALinkFindsTheEntryOfItsFile)
{
    const std::string real = program("real-tool");
    const std::string link = root + "/links/tool";
    std::filesystem::create_directories(root + "/links");
    std::filesystem::create_symlink(real, link);
    writeFile(home + "/tool.desktop", entryText("Exec=" + link + "\nIcon=tool-icon\n"));
    const DesktopEntryIndex idx = index();
    EXPECT_EQ(iconOf(idx.entryForProgram(real)), "tool-icon");
    EXPECT_EQ(iconOf(idx.entryForProgram(link)), "tool-icon");
}

TEST_F(DesktopEntryIndexTest, EarlierFoldersWinAndHiddenEntriesTakeTheirIdAway)
{
    const std::string shadowed = program("shadowed");
    const std::string deleted = program("deleted");
    const std::string kept = program("kept");
    // The same id in both folders: the first folder's entry counts.
    writeFile(home + "/vendor/shadow.desktop", entryText("Exec=" + shadowed + "\nIcon=home-icon\n"));
    // An entry's id is its path below the applications folder with each slash turned into a dash.
    // vendor/shadow.desktop in home and vendor-shadow.desktop here thus share the id
    // vendor-shadow.desktop, and home's entry wins.
    writeFile(system + "/vendor-shadow.desktop", entryText("Exec=" + shadowed + "\nIcon=system-icon\n"));
    // Hidden: gone, and so is the system's entry of that id.
    writeFile(home + "/deleted.desktop", entryText("Exec=" + deleted + "\nHidden=true\nIcon=h\n"));
    writeFile(system + "/deleted.desktop", entryText("Exec=" + deleted + "\nIcon=system-deleted\n"));
    // A broken file hides nothing.
    writeFile(home + "/kept.desktop", "not an entry at all");
    writeFile(system + "/kept.desktop", entryText("Exec=" + kept + "\nIcon=system-kept\n"));

    const DesktopEntryIndex idx = index();
    EXPECT_EQ(iconOf(idx.entryForProgram(shadowed)), "home-icon");
    // The hidden entry in home still claims its id, so the system entry of that id is not used as
    // a fallback.
    EXPECT_EQ(iconOf(idx.entryForProgram(deleted)), "<none>");
    // The unreadable text in home claims no id, so the entry in the system folder is found.
    EXPECT_EQ(iconOf(idx.entryForProgram(kept)), "system-kept");
}

TEST_F(DesktopEntryIndexTest, AShownEntryWinsOverAnUnshownOneWhichStillCountsAlone)
{
    const std::string both = program("both");
    const std::string alone = program("alone");
    // This entry comes first by folder and by file name, so main can win below only because
    // NoDisplay ranks an entry lower.
    writeFile(home + "/a-handler.desktop", entryText("Exec=" + both + " %u\nNoDisplay=true\nIcon=handler\n"));
    writeFile(system + "/b-main.desktop", entryText("Exec=" + both + "\nIcon=main\n"));
    writeFile(home + "/alone.desktop", entryText("Exec=" + alone + "\nNoDisplay=true\nIcon=alone-icon\n"));
    const DesktopEntryIndex idx = index();
    EXPECT_EQ(iconOf(idx.entryForProgram(both)), "main");
    // With no shown entry for the program, the unshown one is used.
    EXPECT_EQ(iconOf(idx.entryForProgram(alone)), "alone-icon");
}

TEST_F(DesktopEntryIndexTest, OnlyApplicationsStartAProgram)
{
    const std::string target = program("target");
    // Written out in full because entryText would make it an Application. The Exec line names the
    // target, so the type is the only thing that keeps the entry out.
    writeFile(home + "/link.desktop", "[Desktop Entry]\nType=Link\nURL=file://" + target + "\nExec=" + target +
                                          "\nIcon=link-icon\n");
    EXPECT_EQ(iconOf(index().entryForProgram(target)), "<none>");
}

TEST_F(DesktopEntryIndexTest, ADesktopFileShowsItsOwnIconEvenWhenUnshown)
{
    // The file lies outside both applications folders, so its icon must come from reading the file
    // itself.
    const std::string own = root + "/desk/mine.desktop";
    writeFile(own, entryText("Exec=/bin/true\nIcon=/icons/mine.png\nNoDisplay=true\n"), 0755);
    // A rival entry for the same program: had the lookup gone by the Exec line, the icon would be
    // "other".
    writeFile(home + "/true.desktop", entryText("Exec=/bin/true\nIcon=other\n"));
    EXPECT_EQ(desktopIconOf(own, index()), QStringLiteral("/icons/mine.png"));
    // No file was written at this path, and the result is an empty text.
    EXPECT_TRUE(desktopIconOf(root + "/desk/broken.desktop", index()).isEmpty());
    const std::string tool = program("tool");
    writeFile(home + "/tool.desktop", entryText("Exec=" + tool + "\nIcon=tool-icon\n"));
    // A path that is no desktop file takes its icon from the index, by program.
    EXPECT_EQ(desktopIconOf(tool, index()), QStringLiteral("tool-icon"));
}

TEST_F(DesktopEntryIndexTest, TheFoldersComeFromTheXdgVariablesInOrder)
{
    const testkit::ScopedEnvironment dataHome("XDG_DATA_HOME", "/h/share");
    // Of the five parts, /a and /b/ stay, the latter without its trailing slash. The relative
    // path, the empty part and the second /a drop out, which leaves two folders after the one from
    // XDG_DATA_HOME.
    const testkit::ScopedEnvironment dataDirs("XDG_DATA_DIRS", "/a:/b/:relative::/a");
    EXPECT_EQ(applicationFolders(),
              (std::vector<std::string>{"/h/share/applications", "/a/applications", "/b/applications"}));
    // Empty values count as unset, so the defaults apply: .local/share under HOME, then
    // /usr/local/share and /usr/share. These guards lie on top of the earlier ones for the same
    // variables and are destroyed before them, so the values are put back in the right order.
    const testkit::ScopedEnvironment noDirs("XDG_DATA_DIRS", "");
    const testkit::ScopedEnvironment homeDir("HOME", "/home/u");
    const testkit::ScopedEnvironment noHome("XDG_DATA_HOME", "");
    EXPECT_EQ(applicationFolders(), (std::vector<std::string>{"/home/u/.local/share/applications",
                                                              "/usr/local/share/applications",
                                                              "/usr/share/applications"}));
}

}  // namespace

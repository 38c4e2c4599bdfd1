/*
 * Checks the desktop entry files that stand in for shortcuts: their names, content, permissions
 * and place. Shortcuts are written to a scratch folder or to the program menu under the fixture's
 * home, then read back through GLib, so the tests compare the arguments a desktop would start and
 * not the raw quoted text. Where desktop-file-validate is installed, it judges some of the files
 * as well. The refusal tests check that an existing file survives and that unusable names, missing
 * targets and missing folders give no shortcut.
 */
#include "app/fileops/names/Shortcuts.h"

#include "tests/testkit/DriveFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

// The fields of a desktop entry as a desktop reads them (string escapes
// undone), and its Exec line split into arguments with field codes expanded.
struct ReadEntry {
    std::map<std::string, std::string> fields;
    // Stays empty when the Exec line is missing or cannot be split.
    std::vector<std::string> exec;
};

// Undoes the layers of an Exec line in the reverse of the order they are written in: first the
// string escapes of the key file, then the shell-like quoting, last the doubled percent signs. A
// file that cannot be loaded is recorded as a test failure and gives an empty entry.
ReadEntry readEntry(const std::string& path)
{
    ReadEntry entry;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, &error)) {
        ADD_FAILURE() << "cannot read " << path << ": " << error->message;
        g_error_free(error);
        g_key_file_free(file);
        return entry;
    }
    gsize count = 0;
    gchar** keys = g_key_file_get_keys(file, "Desktop Entry", &count, nullptr);
    for (gsize i = 0; keys && i < count; ++i) {
        // GLib returns a newly allocated string with the escapes undone, or null if the value
        // cannot be read. Null is stored as an empty text, as a std::string must not be built from
        // it.
        gchar* value = g_key_file_get_string(file, "Desktop Entry", keys[i], nullptr);
        entry.fields[keys[i]] = value ? value : "";
        g_free(value);
    }
    g_strfreev(keys);
    g_key_file_free(file);

    gint argc = 0;
    gchar** argv = nullptr;
    // On failure GLib does not set argv, so it is read and freed only inside this branch.
    if (g_shell_parse_argv(entry.fields["Exec"].c_str(), &argc, &argv, nullptr)) {
        for (gint i = 0; i < argc; ++i) {
            std::string arg = argv[i];
            // One sign of each pair is erased and the search goes on behind the one that stays, so
            // that it is not paired again: "%%%%" becomes "%%%", then "%%", and stops there. Other
            // field codes are left in the argument as they are.
            for (size_t at = arg.find("%%"); at != std::string::npos; at = arg.find("%%", at + 1))
                arg.erase(at, 1);
            entry.exec.push_back(arg);
        }
        g_strfreev(argv);
    }
    return entry;
}

// desktop-file-validate's verdict where it is installed; empty when fine.
QString validatorComplaints(const std::string& path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Without the tool the answer is the same as for a valid file, so the tests that use it also
    // pass on machines that lack it.
    if (validator.isEmpty())
        return QString();
    QProcess process;
    process.start(validator, {QString::fromStdString(path)});
    process.waitForFinished();
    const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    // A complaint is a non-zero exit code or the word "error" on either stream. Other output, such
    // as a mere warning, does not count. If the tool fails without a word, the exit code is
    // reported, so the result is not mistaken for a valid file.
    if (process.exitCode() != 0 || output.contains(QStringLiteral("error")))
        return output.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : output;
    return QString();
}

// A file that cannot be opened reads as an empty text, the same as an empty file.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct QuoteCase {
    const char* argument;
    const char* quoted;
};

TEST(Shortcuts, ExecArgumentsAreQuotedByTheDesktopEntryRules)
{
    // A blank, a double quote, a dollar sign, a backquote or an apostrophe puts the whole argument
    // in double quotes. Inside them the first three signs get a backslash, but the apostrophe does
    // not. A percent sign is doubled whether or not there are quotes, and does not call for them
    // itself: 100% becomes 100%% with no quotes around it.
    const QuoteCase cases[] = {
        {"/home/u/a.txt", "/home/u/a.txt"},
        {"/home/u/my memo.txt", "\"/home/u/my memo.txt\""},
        {"/home/u/100%.txt", "/home/u/100%%.txt"},
        {"/home/u/a \"b\".txt", "\"/home/u/a \\\"b\\\".txt\""},
        {"/home/u/$HOME`x`", "\"/home/u/\\$HOME\\`x\\`\""},
        {"/home/u/it's", "\"/home/u/it's\""},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(names::quoteExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted)) << c.argument;
}

TEST(Shortcuts, TheSpecialFoldersAreTheDesktopsOwnUnderHome)
{
    testkit::DriveFixture drives;
    EXPECT_EQ(names::specialFolderPath(names::DesktopFolder), drives.home() + "/Desktop");
    EXPECT_EQ(names::specialFolderPath(names::ProgramsFolder), drives.home() + "/.local/share/applications");
    EXPECT_EQ(names::specialFolderPath(names::StartupFolder), drives.home() + "/.config/autostart");
    struct stat st;
    // The autostart folder has to exist once its path has been asked for.
    EXPECT_EQ(::stat((drives.home() + "/.config/autostart").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(names::specialFolderPath(11), "");
}

TEST(Shortcuts, AShortcutToADocumentOpensItWithBlanksAndPercentSignsIntact)
{
    testkit::DriveFixture drives;
    // The blanks, the percent sign, the double quotes and the Japanese letters take this one name
    // through every layer of escaping, and each must come back unchanged in the arguments below.
    const QString document = QStringLiteral("C:\\My Docs\\100% メモ \"final\".txt");
    drives.build({document + QStringLiteral("=text")});
    const std::string folder = drives.scratch();
    // The link's name is the document's full name, extension included, with a fixed Japanese
    // ending. The .desktop extension is added only when the file is made, so it is missing from
    // the Name field.
    const QString link = names::shortcutName(QStringLiteral("100% メモ \"final\".txt"));

    ASSERT_TRUE(names::createShortcut(folder, link, document));

    const std::string file = folder + "/100% メモ \"final\".txtへのｼｮｰﾄｶｯﾄ.desktop";
    const ReadEntry entry = readEntry(file);
    EXPECT_EQ(entry.fields.at("Type"), "Application");
    EXPECT_EQ(entry.fields.at("Name"), "100% メモ \"final\".txtへのｼｮｰﾄｶｯﾄ");
    // The document is handed to xdg-open as one argument, under its native path and not the
    // drive-letter one.
    EXPECT_EQ(entry.exec, (std::vector<std::string>{"xdg-open", drives.native(document)}));
    EXPECT_EQ(entry.fields.at("Path"), drives.native(QStringLiteral("C:\\My Docs")));
    EXPECT_EQ(entry.fields.at("Terminal"), "false");
    EXPECT_FALSE(entry.fields.at("Icon").empty());
    EXPECT_EQ(validatorComplaints(file), QString());
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Shortcuts, AShortcutToAProgramStartsIt)
{
    testkit::DriveFixture drives;
    const QString program = QStringLiteral("C:\\bin\\run me.sh");
    drives.build({program + QStringLiteral("=#!/bin/sh\necho hi\n")});
    ::chmod(drives.native(program).c_str(), 0755);
    const std::string folder = drives.scratch();

    // The last argument marks the target as a program: the Exec line then holds only its native
    // path, without xdg-open, and the file gets mode 0755 where a document's shortcut has 0644.
    ASSERT_TRUE(names::createShortcut(folder, QStringLiteral("run"), program, true));

    const std::string file = folder + "/run.desktop";
    const ReadEntry entry = readEntry(file);
    EXPECT_EQ(entry.exec, std::vector<std::string>{drives.native(program)});
    EXPECT_EQ(validatorComplaints(file), QString());
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "a desktop starts only launchers with the execute bit";
}

TEST(Shortcuts, AnExistingShortcutOfTheSameNameIsLeftUntouched)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\a.txt=x")});
    const std::string folder = drives.scratch();
    const std::string file = folder + "/link.desktop";
    // The unnamed stream is closed at the end of this statement, so the text is on the disk before
    // the shortcut is tried.
    std::ofstream(file) << "the user's own";

    EXPECT_FALSE(names::createShortcut(folder, QStringLiteral("link"), QStringLiteral("C:\\a.txt")));
    EXPECT_EQ(readAll(file), "the user's own");
}

TEST(Shortcuts, NoShortcutToAMissingFileOrUnderAnUnusableName)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\a.txt=x")});
    const std::string folder = drives.scratch();
    // Each call has a single thing wrong: the target is missing, the name leads out of the folder,
    // or the folder itself does not exist.
    EXPECT_FALSE(names::createShortcut(folder, QStringLiteral("gone"), QStringLiteral("C:\\gone.txt")));
    EXPECT_FALSE(names::createShortcut(folder, QStringLiteral("../up"), QStringLiteral("C:\\a.txt")));
    EXPECT_FALSE(names::createShortcut(folder + "/missing", QStringLiteral("x"), QStringLiteral("C:\\a.txt")));
    EXPECT_EQ(readAll(folder + "/gone.desktop"), "");
}

TEST(Shortcuts, AProgramGroupIsOneFolderInTheProgramMenu)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\a.txt=x")});
    const std::string programs = drives.home() + "/.local/share/applications";

    EXPECT_FALSE(names::createProgramGroup(QStringLiteral("../escape")));
    EXPECT_FALSE(names::createProgramGroup(QStringLiteral("..")));
    EXPECT_FALSE(names::createShellLink(QStringLiteral("a/b"), QStringLiteral("l"), QStringLiteral("C:\\a.txt")));
    ASSERT_TRUE(names::createProgramGroup(QStringLiteral("道具 箱")));
    // The link goes into the group made just before, whose name may contain a blank and Japanese
    // letters.
    ASSERT_TRUE(names::createShellLink(QStringLiteral("道具 箱"), QStringLiteral("l"), QStringLiteral("C:\\a.txt")));
    EXPECT_EQ(readEntry(programs + "/道具 箱/l.desktop").exec,
              (std::vector<std::string>{"xdg-open", drives.native(QStringLiteral("C:\\a.txt"))}));
    // With a null group name the link is put straight into the program menu's own folder.
    ASSERT_TRUE(names::createShellLink(QString(), QStringLiteral("l"), QStringLiteral("C:\\a.txt")));
    EXPECT_FALSE(readAll(programs + "/l.desktop").empty());
    struct stat st;
    EXPECT_NE(::stat((drives.home() + "/escape").c_str(), &st), 0);
}

}  // namespace

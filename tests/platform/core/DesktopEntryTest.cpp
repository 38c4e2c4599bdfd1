// Desktop entries as programs: reading the entry and its Exec line's
// arguments with the files in the field codes.
// GLib before Qt, as in the code under test.
#include <glib.h>

#include "platform/core/DesktopEntry.h"

#include "tests/testkit/DriveFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using core::DesktopEntry;
using core::execArguments;

struct ExecCase {
    const char* name;
    QString exec;
    QStringList files;
    QStringList expected;
};
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ExecLines : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLines, SplitByTheQuotingRulesWithFilesInTheFieldCodes)
{
    const ExecCase& c = GetParam();
    const DesktopEntry entry{QStringLiteral("Notes"), c.exec, QString(), QStringLiteral("notes-icon"),
                             QStringLiteral("Application"), false, false};
    const auto args = execArguments(c.exec, c.files, entry, QStringLiteral("/apps/notes.desktop"));
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, c.expected);
}

const QString Doc = QStringLiteral("/home/me/my notes.txt");

INSTANTIATE_TEST_SUITE_P(
    Table, ExecLines,
    ::testing::Values(
        ExecCase{"FileCodeTakesOnePathWithBlanks", "notes %f", {Doc}, {"notes", Doc}},
        ExecCase{"FileCodeWithoutFilesVanishes", "notes %f", {}, {"notes"}},
        ExecCase{"FileListTakesEveryFile", "notes --open %F", {"/a", "/b c"}, {"notes", "--open", "/a", "/b c"}},
        ExecCase{"UriCodeTakesAFileUri", "notes %u", {Doc}, {"notes", "file:///home/me/my%20notes.txt"}},
        ExecCase{"QuotedProgramWithABlank", "\"/opt/my app/run\" -x", {}, {"/opt/my app/run", "-x"}},
        ExecCase{"EscapesInsideQuotes", "sh-free \"say \\\"hi\\\" \\$HOME\"", {}, {"sh-free", "say \"hi\" $HOME"}},
        ExecCase{"PercentAndNameAndLocation", "notes --title=%c --at %k 100%%", {},
                 {"notes", "--title=Notes", "--at", "/apps/notes.desktop", "100%"}},
        ExecCase{"IconCodeGivesTheIconOption", "notes %i %f", {Doc}, {"notes", "--icon", "notes-icon", Doc}},
        ExecCase{"DeprecatedCodesVanish", "notes %d %m %f", {Doc}, {"notes", Doc}},
        ExecCase{"ShellCharactersAreNoCommand", "notes ; rm -rf x", {}, {"notes", ";", "rm", "-rf", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names a dropped file may carry: blanks, shell syntax, quotes, a line
// break, a field code of its own.
const QStringList HostileNames = {
    QStringLiteral("/drop/a b"),          QStringLiteral("/drop/a;touch X"),       QStringLiteral("/drop/$(touch Y)"),
    QStringLiteral("/drop/`touch Z`"),    QStringLiteral("/drop/it's"),            QStringLiteral("/drop/say \"hi\""),
    QStringLiteral("/drop/line\nbreak"),  QStringLiteral("/drop/50%f %u"),         QStringLiteral("/drop/a\\b"),
    QStringLiteral("/drop/a b;touch X;$(touch Y)"),
};

// How a shell splits a command text into words.
QStringList shellWords(const QString& text)
{
    int argc = 0;
    char** argv = nullptr;
    if (!g_shell_parse_argv(text.toUtf8().constData(), &argc, &argv, nullptr))
        return {QStringLiteral("<not a command line: ") + text + u'>'};
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return words;
}

// Every Exec form a launcher entry may use, against every hostile name:
// each file arrives as exactly one argument, and where the entry hands a
// command text to a shell, that shell sees the name as one quoted word.
TEST(ExecLine, EachDroppedFileIsExactlyOneArgumentWhateverItsName)
{
    const DesktopEntry entry{QStringLiteral("Notes"), QString(), QString(), QString(), QStringLiteral("Application"),
                             false, false};
    const QString other = QStringLiteral("/drop/other one");
    for (const QString& name : HostileNames) {
        SCOPED_TRACE(name.toStdString());
        auto args = [&](const QString& exec, const QStringList& files) {
            return execArguments(exec, files, entry, QString()).value_or(QStringList{QStringLiteral("<none>")});
        };
        EXPECT_EQ(args(QStringLiteral("prog %f"), {name}), (QStringList{"prog", name}));
        EXPECT_EQ(args(QStringLiteral("prog \"%f\""), {name}), (QStringList{"prog", name}));
        EXPECT_EQ(args(QStringLiteral("prog '%f'"), {name}), (QStringList{"prog", name}));
        EXPECT_EQ(args(QStringLiteral("prog --opt=%f"), {name}), (QStringList{"prog", QStringLiteral("--opt=") + name}));
        EXPECT_EQ(args(QStringLiteral("prog --opt=\"%f\""), {name}),
                  (QStringList{"prog", QStringLiteral("--opt=") + name}));
        EXPECT_EQ(args(QStringLiteral("prog %F"), {name, other}), (QStringList{"prog", name, other}));
        const QStringList uri = args(QStringLiteral("prog %U"), {name});
        ASSERT_EQ(uri.size(), 2);
        EXPECT_EQ(QUrl(uri[1]).toLocalFile(), name);

        const struct {
            const char* exec;
            QStringList command;   // the words the shell reads from its command text
        } shellForms[] = {
            {"sh -c \"/path/script %f\"", {"/path/script", name}},
            {"sh -c '/path/script %f'", {"/path/script", name}},
            {"sh -c /path/script\\ %f", {"/path/script", name}},
            {"sh -c \"cat >%f\"", {"cat", QStringLiteral(">") + name}},
            {"sh -c \"/path/script \\\"%f\\\"\"", {"/path/script", name}},
            {"sh -c \"/path/script '%f'\"", {"/path/script", name}},
            {"sh -c '/path/script \"%f\"'", {"/path/script", name}},
        };
        for (const auto& form : shellForms) {
            SCOPED_TRACE(form.exec);
            const QStringList words = args(QString::fromUtf8(form.exec), {name});
            ASSERT_EQ(words.size(), 3);
            EXPECT_EQ(words.mid(0, 2), (QStringList{"sh", "-c"}));
            EXPECT_EQ(shellWords(words[2]), form.command);
        }
        const QStringList both = args(QStringLiteral("sh -c \"/path/script %F\""), {name, other});
        ASSERT_EQ(both.size(), 3);
        EXPECT_EQ(shellWords(both[2]), (QStringList{"/path/script", name, other}));
    }
}

// A real shell, as a launcher entry of that form starts it: the script
// records its arguments, and nothing in the name is run.
TEST(ExecLine, AShellGivenTheNameRunsNothingOfItAndPassesItWhole)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    const QString dropped = QStringLiteral("a b;touch X;$(touch Y);`touch Z`'\"q");
    drives.build({"C:\\work\\", QStringLiteral("C:\\") + dropped + u'='});
    drives.write(QStringLiteral("C:\\record args.sh"), "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.out\"\n");
    const QString script = QString::fromStdString(drives.native(QStringLiteral("C:\\record args.sh")));
    std::filesystem::permissions(script.toStdString(), std::filesystem::perms::owner_all);
    const QString name = QString::fromStdString(drives.native(QStringLiteral("C:\\") + dropped));

    QString escapedScript = script;
    escapedScript.replace(u' ', QStringLiteral("\\ "));
    const QStringList forms = {QStringLiteral("sh -c \"'") + script + QStringLiteral("' %f\""),
                               QStringLiteral("sh -c '") + escapedScript + QStringLiteral(" %F'"),
                               QStringLiteral("sh -c \"\\\"") + script + QStringLiteral("\\\" \\\"%f\\\"\"")};
    for (const QString& exec : forms) {
        SCOPED_TRACE(exec.toStdString());
        std::filesystem::remove(drives.native(QStringLiteral("C:\\record args.sh.out")));
        const auto args = execArguments(exec, {name}, DesktopEntry{}, QString());
        ASSERT_TRUE(args.has_value());
        QProcess run;
        run.setWorkingDirectory(QString::fromStdString(drives.native(QStringLiteral("C:\\work"))));
        run.start(args->first(), args->mid(1));
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_EQ(drives.read(QStringLiteral("C:\\record args.sh.out")), name.toStdString() + '\0');
        EXPECT_TRUE(drives.names(QStringLiteral("C:\\work")).empty());
        EXPECT_EQ(drives.names(QStringLiteral("C:\\")),
                  (std::vector<std::string>{dropped.toStdString(), "record args.sh", "record args.sh.out", "work"}));
    }
}

TEST(ExecLine, AnUnbalancedQuoteOrAnEmptyLineNamesNoProgram)
{
    const DesktopEntry entry;
    EXPECT_FALSE(execArguments(QStringLiteral("\"notes %f"), {}, entry, QString()).has_value());
    EXPECT_FALSE(execArguments(QString(), {}, entry, QString()).has_value());
    EXPECT_FALSE(execArguments(QStringLiteral("%f"), {}, entry, QString()).has_value());
}

TEST(DesktopEntryFile, ReadsTheEntrysKeysWithTheirEscapesUndone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.desktop"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\\s--new %f\nTryExec=notes\nIcon=accessories-text-editor\n");
    f.close();
    const auto entry = core::readDesktopEntry(path.toStdString());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, QStringLiteral("Notes"));
    EXPECT_EQ(entry->exec, QStringLiteral("notes --new %f"));
    EXPECT_EQ(entry->tryExec, QStringLiteral("notes"));
    EXPECT_EQ(entry->icon, QStringLiteral("accessories-text-editor"));

    const QString text = dir.filePath(QStringLiteral("plain.txt"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("just words\n");
    t.close();
    EXPECT_FALSE(core::readDesktopEntry(text.toStdString()).has_value());
    EXPECT_FALSE(core::readDesktopEntry(dir.filePath(QStringLiteral("none.desktop")).toStdString()).has_value());
}

}  // namespace

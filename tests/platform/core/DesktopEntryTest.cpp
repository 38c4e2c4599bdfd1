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
#include <fstream>

// Stands in the global namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup. Failures then show readable text, and the quotes make blanks at
// either end visible.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using core::DesktopEntry;
using core::execArguments;

// One Exec line with the files dropped on it. The expected list starts with the program, followed
// by its arguments.
struct ExecCase {
    // Becomes part of the test's name, so it has to be unique within its table and made of letters
    // and digits.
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
    // The first text is what %c yields and the fourth what %i yields. The location for %k is no
    // part of the entry and is passed to execArguments separately.
    const DesktopEntry entry{QStringLiteral("Notes"), c.exec, QString(), QStringLiteral("notes-icon"),
                             QStringLiteral("Application"), false, false};
    const auto args = execArguments(c.exec, c.files, entry, QStringLiteral("/apps/notes.desktop"));
    // Stops the test here when the line is refused, since reading an empty optional below would be
    // undefined behaviour.
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, c.expected);
}

const QString Doc = QStringLiteral("/home/me/my notes.txt");

// Without the C++ escapes, the line of EscapesInsideQuotes is sh-free "say \"hi\" \$HOME", whose
// second word becomes say "hi" $HOME; the dollar stays text because nothing expands variables
// here. A code that stands alone and has nothing to give leaves no argument, not an empty one,
// while %i gives two: the option and the icon. The last two rows make sure that sh in a later word
// does not turn the line into a shell line.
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
        ExecCase{"ShellCharactersAreNoCommand", "notes ; rm -rf x", {}, {"notes", ";", "rm", "-rf", "x"}},
        ExecCase{"AShellsNameAsAnotherProgramsWordRunsNoShell", "grep -l sh %f", {Doc}, {"grep", "-l", "sh", Doc}},
        ExecCase{"AWordEndingInShAfterTheFileRunsNoShell",
                 "cp %f /home/me/backup.sh",
                 {Doc},
                 {"cp", Doc, "/home/me/backup.sh"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry's own name, location and icon are its author's texts: they go
// into shell text as they stand, with files dropped or none, while a
// dropped name there is still checked.
class EntryTexts : public ::testing::TestWithParam<ExecCase> {};

TEST_P(EntryTexts, GoIntoShellTextUnchecked)
{
    const ExecCase& c = GetParam();
    // Name, icon and location all hold blanks, which would refuse a shell line if they came from a
    // dropped file.
    const DesktopEntry entry{QStringLiteral("My App"),      c.exec, QString(), QStringLiteral("my app icon"),
                             QStringLiteral("Application"), false,  false};
    const QString location = QStringLiteral("/home/me/My Apps/app.desktop");
    const auto args = execArguments(c.exec, c.files, entry, location);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, c.expected);
    // The same line with a dropped name that holds a semicolon and a blank must be refused, so the
    // leniency covers the entry's own texts alone. A form without %f takes no file and has nothing
    // to refuse.
    if (c.exec.contains(QStringLiteral("%f"))) {
        EXPECT_FALSE(execArguments(c.exec, {QStringLiteral("/drop/a;touch X")}, entry, location).has_value());
    }
}

// With no file, %f inside the command text vanishes but the blank before it stays, so the expected
// text is "prog --title=My App " with a blank at its end.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryTexts,
    ::testing::Values(
        ExecCase{"NameBesideASafeFile",
                 "sh -c \"prog --title=%c %f\"",
                 {"/drop/safe.txt"},
                 {"sh", "-c", "prog --title=My App /drop/safe.txt"}},
        ExecCase{"NameWithNothingDropped", "sh -c \"prog --title=%c %f\"", {}, {"sh", "-c", "prog --title=My App "}},
        ExecCase{"LocationWithNothingDropped",
                 "sh -c \"prog --entry=%k %f\"",
                 {},
                 {"sh", "-c", "prog --entry=/home/me/My Apps/app.desktop "}},
        ExecCase{"NameBeforeTheShell",
                 "env TITLE=%c sh -c \"prog %f\"",
                 {"/drop/safe.txt"},
                 {"env", "TITLE=My App", "sh", "-c", "prog /drop/safe.txt"}},
        ExecCase{"IconBeforeTheShell", "env %i sh -c prog", {}, {"env", "--icon", "my app icon", "sh", "-c", "prog"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names a dropped file may carry: blanks, shell syntax, quotes, a line
// break, a field code of its own.
const QStringList HostileNames = {
    QStringLiteral("/drop/a b"),          QStringLiteral("/drop/a;touch X"),       QStringLiteral("/drop/$(touch Y)"),
    QStringLiteral("/drop/`touch Z`"),    QStringLiteral("/drop/it's"),            QStringLiteral("/drop/say \"hi\""),
    QStringLiteral("/drop/line\nbreak"),  QStringLiteral("/drop/50%f %u"),         QStringLiteral("/drop/a\\b"),
    QStringLiteral("/drop/a b;touch X;$(touch Y)"), QStringLiteral("/drop/\"; touch X; \""),
    QStringLiteral("/drop/${x:-y}"),      QStringLiteral("/drop/a|b&c"),           QStringLiteral("/drop/~x*?[y]"),
};
// Names whose only odd character is one that some shell takes as a blank
// or a separator: every space (U+3000, the ideographic space, among them),
// the line and paragraph separators, and the invisible ones.
const QStringList ForeignBlankNames = [] {
    // Each name has the same character twice, around touch. With U+3000, a reader that splits
    // there sees three words: /drop/a=1, touch and X. The first holds "=", so env would take it as
    // an assignment and run touch X.
    QStringList names;
    for (char16_t c : {u'\u00A0', u'\u1680', u'\u2003', u'\u202F', u'\u3000', u'\u2028', u'\u2029', u'\u0085',
                       u'\u180E', u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFEFF'})
        names << QStringLiteral("/drop/a=1") + QChar(c) + QStringLiteral("touch") + QChar(c) + QStringLiteral("X");
    return names;
}();
// Names nothing in a shell reads as syntax.
const QStringList SafeNames = {
    QStringLiteral("/drop/plain.txt"),
    QStringLiteral("/drop/日本語 ファイル.txt").remove(u' '),
    QStringLiteral("/drop/a-b_c+d,e@f%g=h:i.j"),
};

// Every Exec form a launcher entry may use, against every name: where the
// code stands as a whole argument, each file arrives as exactly one
// argument, whatever its name; where a shell reads the text around it, a
// safe name goes in as it stands and any other refuses the line.
TEST(ExecLine, EachDroppedFileIsExactlyOneArgumentWhateverItsName)
{
    const DesktopEntry entry{QStringLiteral("Notes"), QString(), QString(), QString(), QStringLiteral("Application"),
                             false, false};
    // Holds a blank, so the second file of a list is also shown to stay one argument.
    const QString other = QStringLiteral("/drop/other one");
    // Stands for a refused line. No expected argument list equals it, so a refusal cannot pass for
    // a result.
    const QStringList none{QStringLiteral("<none>")};
    // Turns the optional into a plain list, so that one comparison covers both outcomes and a
    // failure prints both lists.
    auto args = [&](const QString& exec, const QStringList& files) {
        return execArguments(exec, files, entry, QString()).value_or(none);
    };
    for (const QString& name : HostileNames + ForeignBlankNames + SafeNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(args(QStringLiteral("prog %f"), {name}), (QStringList{"prog", name}));
        // Quotes around a lone code change nothing: the line is split into words first, and the
        // name goes in without being split or unquoted again.
        EXPECT_EQ(args(QStringLiteral("prog \"%f\""), {name}), (QStringList{"prog", name}));
        EXPECT_EQ(args(QStringLiteral("prog '%f'"), {name}), (QStringList{"prog", name}));
        // A prefix in the same word is kept and the name joined to it. With no shell in the line,
        // any name may stand there; the forms at the end of the table below refuse the same shape
        // once a shell runs.
        EXPECT_EQ(args(QStringLiteral("prog --opt=%f"), {name}), (QStringList{"prog", QStringLiteral("--opt=") + name}));
        EXPECT_EQ(args(QStringLiteral("prog --opt=\"%f\""), {name}),
                  (QStringList{"prog", QStringLiteral("--opt=") + name}));
        EXPECT_EQ(args(QStringLiteral("prog %F"), {name, other}), (QStringList{"prog", name, other}));
        // The URI is turned back into a path and not compared as text. A name such as /drop/50%f
        // %u comes back whole only if its percent signs and blank were encoded.
        const QStringList uri = args(QStringLiteral("prog %U"), {name});
        ASSERT_EQ(uri.size(), 2);
        EXPECT_EQ(QUrl(uri[1]).toLocalFile(), name);
        // Arguments after a shell's command text are its positional
        // parameters, which it never reads as commands.
        EXPECT_EQ(args(QStringLiteral("sh -c 'prog \"$1\"' sh %f"), {name}),
                  (QStringList{"sh", "-c", "prog \"$1\"", "sh", name}));
        // The c may sit in a cluster of options such as -ec. The word after the cluster is the
        // command text, and the names come after that, the first word there being the shell's $0.
        EXPECT_EQ(args(QStringLiteral("env A=1 bash -ec 'prog \"$@\"' bash %F"), {name, other}),
                  (QStringList{"env", "A=1", "bash", "-ec", "prog \"$@\"", "bash", name, other}));
        // To find the shell, the options of sudo and nice have to be passed over together with
        // their values, me and 5, and then the assignment given to env.
        EXPECT_EQ(
            args(QStringLiteral("sudo -u me nice -n 5 env A=1 sh -c 'prog \"$1\"' sh %f"), {name}),
            (QStringList{"sudo", "-u", "me", "nice", "-n", "5", "env", "A=1", "sh", "-c", "prog \"$1\"", "sh", name}));
        EXPECT_EQ(args(QStringLiteral("term -e sh -c 'prog \"$1\"' sh %f"), {name}),
                  (QStringList{"term", "-e", "sh", "-c", "prog \"$1\"", "sh", name}));
        // fish has no $0 slot after the command text, so the file follows the text directly.
        EXPECT_EQ(args(QStringLiteral("fish -c 'prog $argv' %f"), {name}),
                  (QStringList{"fish", "-c", "prog $argv", name}));
        // A shell's script: the shell opens the file and never reads its name.
        EXPECT_EQ(args(QStringLiteral("bash %f"), {name}), (QStringList{"bash", name}));
        // Here -C takes true as its value, so the name after it is a whole argument and not text
        // that fish runs as a command.
        EXPECT_EQ(args(QStringLiteral("fish -C true %f"), {name}), (QStringList{"fish", "-C", "true", name}));
        // A shell's name as a word of another program: no shell runs.
        EXPECT_EQ(args(QStringLiteral("grep -l sh %f"), {name}), (QStringList{"grep", "-l", "sh", name}));
        // The word *.sh ends like a shell's name but is only a pattern for find.
        EXPECT_EQ(args(QStringLiteral("find %f -name *.sh"), {name}), (QStringList{"find", name, "-name", "*.sh"}));

        const bool safe = SafeNames.contains(name);
        const struct {
            const char* exec;
            // Replaced wherever it occurs, so a form's fixed words must not contain NAME.
            QStringList arguments;   // with NAME where the safe name stands
        } shellForms[] = {
            {"sh -c \"/path/script %f\"", {"sh", "-c", "/path/script NAME"}},
            {"sh -c '/path/script %f'", {"sh", "-c", "/path/script NAME"}},
            {"sh -c /path/script\\ %f", {"sh", "-c", "/path/script NAME"}},
            {"sh -c \"cat >%f\"", {"sh", "-c", "cat >NAME"}},
            {"sh -c \"/path/script \\\"%f\\\"\"", {"sh", "-c", "/path/script \"NAME\""}},
            {"sh -c \"/path/script '%f'\"", {"sh", "-c", "/path/script 'NAME'"}},
            {"sh -c '/path/script \"%f\"'", {"sh", "-c", "/path/script \"NAME\""}},
            {"sh -c %f", {"sh", "-c", "NAME"}},
            {"sh -c \"prog \\\"\\$(basename \\\"%f\\\")\\\"\"", {"sh", "-c", "prog \"$(basename \"NAME\")\""}},
            {"bash -c \"prog \\$'%f'\"", {"bash", "-c", "prog $'NAME'"}},
            {"sh -c prog\\;%f", {"sh", "-c", "prog;NAME"}},
            {"sh -c \"eval prog %f\"", {"sh", "-c", "eval prog NAME"}},
            {"sh -c \"eval prog '%f'\"", {"sh", "-c", "eval prog 'NAME'"}},
            {"sh -c \"cat <<E\n%f\nE\"", {"sh", "-c", "cat <<E\nNAME\nE"}},
            {"sh -c 'cat <<\"E\"\n%f\nE'", {"sh", "-c", "cat <<\"E\"\nNAME\nE"}},
            {"sh -c \"prog \\\"\\${x:-%f}\\\"\"", {"sh", "-c", "prog \"${x:-NAME}\""}},
            {"bash -c \"prog <<< %f\"", {"bash", "-c", "prog <<< NAME"}},
            {"sh -c \"prog \\`echo '%f'\\`\"", {"sh", "-c", "prog `echo 'NAME'`"}},
            {"sh -c \"sh -c 'prog %f'\"", {"sh", "-c", "sh -c 'prog NAME'"}},
            {"/bin/sh -ec \"prog %f\"", {"/bin/sh", "-ec", "prog NAME"}},
            {"sh -e -c \"prog %f\"", {"sh", "-e", "-c", "prog NAME"}},
            {"bash -lc \"prog %f\"", {"bash", "-lc", "prog NAME"}},
            {"bash -xc prog\\ %f", {"bash", "-xc", "prog NAME"}},
            {"sh -c -e \"prog %f\"", {"sh", "-c", "-e", "prog NAME"}},
            {"sh -c -o errexit \"prog %f\"", {"sh", "-c", "-o", "errexit", "prog NAME"}},
            {"bash -o pipefail +x -c \"prog %f\"", {"bash", "-o", "pipefail", "+x", "-c", "prog NAME"}},
            {"bash --norc -c \"prog %f\"", {"bash", "--norc", "-c", "prog NAME"}},
            {"sh -c -- \"prog %f\"", {"sh", "-c", "--", "prog NAME"}},
            {"dash -c \"prog %f\"", {"dash", "-c", "prog NAME"}},
            {"zsh -c \"prog %f\"", {"zsh", "-c", "prog NAME"}},
            {"ksh -c \"prog %f\"", {"ksh", "-c", "prog NAME"}},
            {"/usr/bin/ksh93 -c \"prog %f\"", {"/usr/bin/ksh93", "-c", "prog NAME"}},
            {"/usr/bin/env sh -c \"prog %f\"", {"/usr/bin/env", "sh", "-c", "prog NAME"}},
            {"env LANG=C -u HOME -i /bin/bash -c \"prog %f\"",
             {"env", "LANG=C", "-u", "HOME", "-i", "/bin/bash", "-c", "prog NAME"}},
            {"env -S \"sh -c 'prog %f'\"", {"env", "-S", "sh -c 'prog NAME'"}},
            {"env --split-string=\"sh -c 'prog %f'\"", {"env", "--split-string=sh -c 'prog NAME'"}},
            {"nice -n 5 sh -c \"prog %f\"", {"nice", "-n", "5", "sh", "-c", "prog NAME"}},
            {"lksh -c prog\\;%f", {"lksh", "-c", "prog;NAME"}},
            {"rksh -c \"prog %f\"", {"rksh", "-c", "prog NAME"}},
            {"rzsh -c \"prog %f\"", {"rzsh", "-c", "prog NAME"}},
            {"/bin/bash-static -c \"prog %f\"", {"/bin/bash-static", "-c", "prog NAME"}},
            {"mksh-static -c \"prog %f\"", {"mksh-static", "-c", "prog NAME"}},
            {"yash -c \"env X=1 %f\"", {"yash", "-c", "env X=1 NAME"}},
            {"rc -c \"prog;%f\"", {"rc", "-c", "prog;NAME"}},
            {"es -c \"prog %f\"", {"es", "-c", "prog NAME"}},
            {"fish --command=\"prog %f\"", {"fish", "--command=prog NAME"}},
            {"fish --command \"prog %f\"", {"fish", "--command", "prog NAME"}},
            {"fish --comm \"prog %f\"", {"fish", "--comm", "prog NAME"}},
            {"fish -ic \"prog %f\"", {"fish", "-ic", "prog NAME"}},
            {"ssh -c \"prog %f\"", {"ssh", "-c", "prog NAME"}},
            {"term -e \"prog %f\"", {"term", "-e", "prog NAME"}},
            {"term -e prog\\ %f", {"term", "-e", "prog NAME"}},
            // Before the command text, in an option's value or an
            // assignment the shell expands, and inside a word anywhere in a
            // line that runs a shell.
            {"fish -C /path/prog\\;%f", {"fish", "-C", "/path/prog;NAME"}},
            {"fish -C %f", {"fish", "-C", "NAME"}},
            {"fish --init-command=/path/prog\\;%f", {"fish", "--init-command=/path/prog;NAME"}},
            {"fish --init-command /path/prog\\;%f", {"fish", "--init-command", "/path/prog;NAME"}},
            {"fish -iC /path/prog\\;%f", {"fish", "-iC", "/path/prog;NAME"}},
            {"fish -c true -C %f", {"fish", "-c", "true", "-C", "NAME"}},
            {"bash --rcfile %f -i", {"bash", "--rcfile", "NAME", "-i"}},
            {"env BASH_ENV=%f bash -c true", {"env", "BASH_ENV=NAME", "bash", "-c", "true"}},
            {"env ENV=%f dash -i -c true", {"env", "ENV=NAME", "dash", "-i", "-c", "true"}},
            {"env ENV=%f ksh93 -i -c true", {"env", "ENV=NAME", "ksh93", "-i", "-c", "true"}},
            {"env %f sh -c true", {"env", "NAME", "sh", "-c", "true"}},
            {"nohup sh -c true\\;%f", {"nohup", "sh", "-c", "true;NAME"}},
            {"sudo -u me BASH_ENV=%f bash -c true", {"sudo", "-u", "me", "BASH_ENV=NAME", "bash", "-c", "true"}},
            {"exec -a x env ENV=%f dash -i -c true",
             {"exec", "-a", "x", "env", "ENV=NAME", "dash", "-i", "-c", "true"}},
            {"nice -n 5 env BASH_ENV=%f bash -c true",
             {"nice", "-n", "5", "env", "BASH_ENV=NAME", "bash", "-c", "true"}},
            {"term -e env BASH_ENV=%f bash -c true", {"term", "-e", "env", "BASH_ENV=NAME", "bash", "-c", "true"}},
            {"sh -c 'prog \"$1\"' sh --file=%f", {"sh", "-c", "prog \"$1\"", "sh", "--file=NAME"}},
            {"sh /path/script x\\;%f", {"sh", "/path/script", "x;NAME"}},
            {"ssh host %f", {"ssh", "host", "NAME"}},
            {"ssh -p 22 host prog %f", {"ssh", "-p", "22", "host", "prog", "NAME"}},
        };
        for (const auto& form : shellForms) {
            SCOPED_TRACE(form.exec);
            // A copy, because replaceInStrings changes the list in place.
            QStringList expected = form.arguments;
            expected.replaceInStrings(QStringLiteral("NAME"), name);
            // The names in SafeNames must give the exact arguments, and the others must refuse the
            // whole line; dropping or quoting the name would fail as well.
            EXPECT_EQ(args(QString::fromUtf8(form.exec), {name}), safe ? expected : none);
        }
        // Inside command text %F joins the files with a blank into one text. The second name is
        // always from SafeNames, so a refusal here is due to the first name alone: one such name
        // is enough to refuse the list.
        const QStringList both{"sh", "-c", QStringLiteral("/path/script ") + name + u' ' + SafeNames.first()};
        EXPECT_EQ(args(QStringLiteral("sh -c \"/path/script %F\""), {name, SafeNames.first()}), safe ? both : none);
    }
}

// Real shells, as a launcher entry of each form starts them in its working
// folder: a name that would run something there is refused before anything
// starts, and a name that goes in reaches the program whole. No marker file
// ever appears. The shells run under a UTF-8 locale, where yash splits
// words at U+3000, U+2003 and U+1680.
TEST(ExecLine, AShellGivenTheNameRunsNothingOfItAndPassesItWhole)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    // Apart from their quoting, these all try to run touch X by another route: substitution, a
    // closed quote, a line break, a default value or a blank that some shells split at. None has a
    // slash, since each is used as a file name.
    const QStringList hostile = {QStringLiteral("$(touch X)"),     QStringLiteral("\"; touch X; \""),
                                 QStringLiteral("';touch X;'"),    QStringLiteral("`touch X`"),
                                 QStringLiteral("a b;touch X"),    QStringLiteral("x\ntouch X"),
                                 QStringLiteral("${x:-$(touch X)}"), QStringLiteral("a'\"$(touch X)\"'b"),
                                 QStringLiteral("a=1\u3000touch\u3000X"), QStringLiteral("a=1\u2003touch\u2003X"),
                                 QStringLiteral("a=1\u1680touch\u1680X")};
    // Has the punctuation that may go into command text, the percent sign and "=" among it, along
    // with letters outside ASCII.
    const QStringList safe = {QStringLiteral("ok-日本語_1,2+3@x=y:z%.txt")};
    drives.build({"C:\\work\\", "C:\\bin\\"});
    // Gives the full path of a file in the root of the drive, above the working folder, so the
    // dropped files never count as markers in work.
    const auto dropped = [&](const QString& n) { return QString::fromStdString(drives.root(u'C') + '/') + n; };
    for (const QString& n : hostile + safe)
        std::ofstream(dropped(n).toStdString());
    // The script writes each argument it gets, followed by a NUL, to a file beside itself. A NUL
    // cannot occur in an argument, so the record shows where each one ends even when a name holds
    // blanks or a line break.
    drives.write(QStringLiteral("C:\\bin\\record"), "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.out\"\n");
    const std::string recorder = drives.native(QStringLiteral("C:\\bin\\record"));
    // The script is started as a program, so it needs the execute bit.
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);

    // SHELL is /bin/sh and bash in turn, PROG the recorder.
    const QStringList forms = {
        QStringLiteral("SHELL -c \"PROG %f\""),
        QStringLiteral("SHELL -c 'PROG \"%f\"'"),
        QStringLiteral("SHELL -c \"PROG \\\"%f\\\"\""),
        QStringLiteral("SHELL -c \"PROG '%f'\""),
        QStringLiteral("SHELL -c \"PROG \\\"\\$(echo \\\"%f\\\")\\\"\""),
        QStringLiteral("SHELL -c :\\;PROG\\${IFS}%f"),
        QStringLiteral("SHELL -c \"eval PROG %f\""),
        QStringLiteral("SHELL -c \"eval PROG '%f'\""),
        QStringLiteral("SHELL -c \"read -r f <<E\n%f\nE\nPROG \\\"\\$f\\\"\""),
        QStringLiteral("SHELL -c \"PROG \\\"\\${x:-%f}\\\"\""),
        QStringLiteral("SHELL -c \"PROG \\\"\\`echo '%f'\\`\\\"\""),
        QStringLiteral("SHELL -c \"SHELL -c 'PROG %f'\""),
        QStringLiteral("SHELL -ec \"PROG %f\""),
        QStringLiteral("SHELL -e -c \"PROG %f\""),
        QStringLiteral("env LC_ALL=C SHELL -c \"PROG %f\""),
    };
    // These use $'...' and <<<, which a plain /bin/sh need not know, or the login option of bash,
    // so they are not run with both shells.
    const QStringList bashForms = {
        QStringLiteral("bash -c \"PROG \\$'%f'\""),
        QStringLiteral("bash -c \"read -r f <<< %f; PROG \\\"\\$f\\\"\""),
        QStringLiteral("bash -lc \"PROG %f\""),
    };
    // Here the name is an argument after the command text. The line is accepted for the hostile
    // names too, which makes this the form that shows real shells passing them on whole.
    const QString positional = QStringLiteral("SHELL -c 'PROG \"$1\"' sh %f");
    QStringList execs = bashForms;
    for (const QString& shell : {QStringLiteral("/bin/sh"), QStringLiteral("bash")})
        for (const QString& form : forms + QStringList{positional})
            execs << QString(form).replace(QStringLiteral("SHELL"), shell);
    // More shells, known by their names, with the forms that matter to
    // them: "env %f PROG %f" runs whatever follows a blank the shell sees in
    // the name (the safe name, holding "=", is an assignment to env).
    const QStringList otherForms = {
        QStringLiteral("SHELL -c \"PROG %f\""),
        QStringLiteral("SHELL -c :\\;PROG\\ %f"),
        QStringLiteral("SHELL -c \"env %f PROG %f\""),
        positional,
    };
    // These shells have to be installed: one that cannot be started makes the wait below fail; it
    // is not skipped.
    for (const QString& shell : {QStringLiteral("yash"), QStringLiteral("lksh"), QStringLiteral("/bin/mksh-static"),
                                 QStringLiteral("bash-static")})
        for (const QString& form : otherForms)
            execs << QString(form).replace(QStringLiteral("SHELL"), shell);
    // Restricted shells run a program only from PATH, which holds C:\bin
    // below; zsh is not installed, and rzsh is mksh under that name.
    const std::string rzsh = drives.native(QStringLiteral("C:\\bin\\rzsh"));
    // The link gives mksh a name that the code under test has to know as a shell's, although the
    // file behind it is called something else.
    std::filesystem::create_symlink("/bin/mksh", rzsh);
    // A restricted shell refuses a command with a slash in it, so these lines call record by its
    // bare name. A script found on PATH gets the found path as its $0, so the output still lands
    // beside the script.
    for (const QString& shell : {QStringLiteral("rksh"), QString::fromStdString(rzsh)})
        execs << shell + QStringLiteral(" -c \"record %f\"") << shell + QStringLiteral(" -c :\\;record\\ %f");
    execs << QStringLiteral("rc -c \"PROG %f\"") << QStringLiteral("rc -c \"true;PROG %f\"")
          << QStringLiteral("fish -c \"PROG %f\"") << QStringLiteral("fish --command=\"PROG %f\"")
          << QStringLiteral("fish --command \"true; PROG %f\"");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // C:\bin goes in front, so the bare name record leads to the script made here.
    environment.insert(QStringLiteral("PATH"), QString::fromStdString(drives.native(QStringLiteral("C:\\bin"))) + u':'
                                                   + environment.value(QStringLiteral("PATH")));
    const std::string out = recorder + ".out";
    // Taken by value, because the placeholder is replaced in the text below.
    for (QString exec : execs) {
        // Only the positional form ends like this. It is the one case where a hostile name is
        // expected to be accepted.
        const bool wholeArgument = exec.endsWith(QStringLiteral(" sh %f"));
        exec.replace(QStringLiteral("PROG"), QString::fromStdString(recorder));
        for (const QString& n : hostile + safe) {
            SCOPED_TRACE((exec + QStringLiteral(" <- ") + n).toStdString());
            // Removes the record of the run before, which could otherwise satisfy the check when
            // this run writes nothing.
            std::filesystem::remove(out);
            const QString name = dropped(n);
            // An empty entry and location are enough, as no form here uses %c, %i or %k.
            const auto args = execArguments(exec, {name}, DesktopEntry{}, QString());
            // Checks both directions: a hostile name inside command text is refused, and the other
            // combinations are accepted, so refusing everything would not pass.
            EXPECT_EQ(args.has_value(), safe.contains(n) || wholeArgument);
            if (args) {
                QProcess run;
                // A touch X taken from a name would make its file relative to this folder, which
                // starts out empty and is checked after each name.
                run.setWorkingDirectory(QString::fromStdString(drives.native(QStringLiteral("C:\\work"))));
                run.setProcessEnvironment(environment);
                // QProcess hands over the list as it is, with no shell of its own, so what is
                // tested is exactly what execArguments returned.
                run.start(args->first(), args->mid(1));
                ASSERT_TRUE(run.waitForFinished(20000));
                EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
                // Exactly one argument means the name and one NUL. Had a shell split a name in
                // two, the record would hold two shorter texts with a NUL after each.
                EXPECT_EQ(drives.read(QStringLiteral("C:\\bin\\record.out")), name.toStdString() + '\0');
            }
            // Checked for refused lines too. An assertion that fails here ends the whole test, so
            // a marker left by one name cannot be blamed on the next.
            ASSERT_TRUE(drives.names(QStringLiteral("C:\\work")).empty());
            // Looks in the drive's root as well, where the dropped files lie.
            ASSERT_FALSE(drives.exists(QStringLiteral("C:\\X")));
        }
    }
}

// Forms where a shell reads a dropped name outside its command text: in
// the value of fish's init command, and in a variable a shell expands as
// it starts (bash's BASH_ENV, the ENV of an interactive dash or ksh93).
// The line is refused; were it let through, the shell would make PW.
struct ShellStartCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* exec;
    // The bare file name; the test puts the path of the drive's root in front of it.
    const char* dropped;
};
void PrintTo(const ShellStartCase& c, std::ostream* os) { *os << c.name; }

class ShellStartForms : public ::testing::TestWithParam<ShellStartCase> {};

TEST_P(ShellStartForms, ADroppedNameThereRunsNothing)
{
    const ShellStartCase& c = GetParam();
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\work\\"});
    // For the first case the init command would read true;<root>/a;touch PW, whose third command
    // makes the marker. In the cases with a variable the value is <root>/$(touch PW), and the
    // shell runs the substitution when it expands the value at its start.
    const QString name = QString::fromStdString(drives.root(u'C') + '/') + QString::fromUtf8(c.dropped);
    std::ofstream(name.toStdString());
    const auto args = execArguments(QString::fromUtf8(c.exec), {name}, DesktopEntry{}, QString());
    // Skipped as long as the line is refused. If a change lets the line through, the shell really
    // runs, and the checks below then show both the acceptance and what came of it.
    if (args) {
        QProcess run;
        run.setWorkingDirectory(QString::fromStdString(drives.native(QStringLiteral("C:\\work"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        run.setProcessEnvironment(environment);
        run.start(args->first(), args->mid(1));
        run.closeWriteChannel();  // an interactive shell ends at the end of its input
        // An expectation and not an assertion, so that a shell that hangs does not keep the two
        // checks below from being made.
        EXPECT_TRUE(run.waitForFinished(20000));
    }
    EXPECT_FALSE(args.has_value());
    // Tells a line that was merely accepted from one whose name also ran: PW would appear in this
    // folder.
    EXPECT_TRUE(drives.names(QStringLiteral("C:\\work")).empty());
}

// The fish cases cover the option's short and long form, its place in a cluster, and its place
// after the text of -c, where fish still reads it. The last case puts nice in front of env, so the
// assignment must be found behind another program as well.
INSTANTIATE_TEST_SUITE_P(
    Table, ShellStartForms,
    ::testing::Values(ShellStartCase{"FishInitCommand", "fish -C true\\;%f", "a;touch PW"},
                      ShellStartCase{"FishLongInitCommand", "fish --init-command=true\\;%f", "a;touch PW"},
                      ShellStartCase{"FishInitCommandInACluster", "fish -iC true\\;%f", "a;touch PW"},
                      ShellStartCase{"FishInitCommandAfterTheText", "fish -c true -C %f", "a;touch PW"},
                      ShellStartCase{"BashEnvironmentFile", "env BASH_ENV=%f bash -c true", "$(touch PW)"},
                      ShellStartCase{"DashEnvironmentFile", "env ENV=%f dash -i -c true", "$(touch PW)"},
                      ShellStartCase{"Ksh93EnvironmentFile", "env ENV=%f ksh93 -i -c true", "$(touch PW)"},
                      ShellStartCase{"BashEnvironmentFileThroughNice", "nice -n 1 env BASH_ENV=%f bash -c true",
                                     "$(touch PW)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecLine, AnUnbalancedQuoteOrAnEmptyLineNamesNoProgram)
{
    const DesktopEntry entry;
    // The quote before notes never closes, so the line is refused as a whole and not read up to
    // its end.
    EXPECT_FALSE(execArguments(QStringLiteral("\"notes %f"), {}, entry, QString()).has_value());
    EXPECT_FALSE(execArguments(QString(), {}, entry, QString()).has_value());
    // With no file the code vanishes, and with it the only word of the line, so nothing is left to
    // start.
    EXPECT_FALSE(execArguments(QStringLiteral("%f"), {}, entry, QString()).has_value());
}

TEST(DesktopEntryFile, ReadsTheEntrysKeysWithTheirEscapesUndone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.desktop"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // In the file the Exec value is notes\s--new %f, where \s is the key file's escape for a
    // blank. Reading undoes it and gives notes --new %f. The field code stays as it is, since
    // filling it in is the work of execArguments.
    f.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\\s--new %f\nTryExec=notes\nIcon=accessories-text-editor\n");
    // QFile buffers what is written, so the file has to be closed before readDesktopEntry opens it
    // by its path.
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
    // A readable file with no group header is refused, just as the missing file below is; both
    // give an empty optional.
    EXPECT_FALSE(core::readDesktopEntry(text.toStdString()).has_value());
    EXPECT_FALSE(core::readDesktopEntry(dir.filePath(QStringLiteral("none.desktop")).toStdString()).has_value());
}

}  // namespace

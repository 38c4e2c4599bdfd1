// Desktop entries as programs: reading the entry and its Exec line's
// arguments with the files in the field codes.
#include "platform/core/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// What the launcher takes as a program, and how an entry starts.
#include "app/launcher/logic/LauncherPrograms.h"

#include "platform/core/DesktopStarter.h"

#include "tests/testkit/DriveFixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace launcherprograms;

// Only the last three characters count, in any case and with no dot needed, so "noexe" passes.
// "x.bat " fails because its trailing space makes the ending "at ", and "ex" is too short.
TEST(LauncherPrograms, ProgramNamesByTheirLastThreeLetters)
{
    for (const char* yes : {"a.exe", "A.EXE", "x.Com", "run.bat", "old.pif", "noexe"})
        EXPECT_TRUE(hasProgramName(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"x.bat ", "notes.txt", "ex", "", "a.exe.txt"})
        EXPECT_FALSE(hasProgramName(QString::fromUtf8(no))) << no;
}

// Works on real files in a temporary drive, since the kind of a file depends on its first bytes
// and its execute permission as well as on its name.
class LauncherProgramFiles : public ::testing::Test {
protected:
    LauncherProgramFiles() { drives.build({QStringLiteral("C:\\apps\\"), QStringLiteral("C:\\docs\\")}); }

    void writeFile(const QString& path, std::string_view bytes, bool executable)
    {
        // The file has to exist before its mode can be set. chmod knows only Linux paths, hence
        // the native form of the drive path.
        drives.write(path, bytes);
        ::chmod(drives.native(path).c_str(), executable ? 0755 : 0644);
    }

    // Members are built before the constructor's body runs, so the drive is ready when build makes
    // the folders.
    testkit::DriveFixture drives{QStringLiteral("C")};
};

TEST_F(LauncherProgramFiles, KindsOfFiles)
{
    // The literal is split because E is a hex digit: written in one piece, the escape would run on
    // into it as \x7fE.
    writeFile(QStringLiteral("C:\\apps\\tool"), "\x7f" "ELF\x02\x01", true);
    writeFile(QStringLiteral("C:\\apps\\run"), "#!/bin/sh\necho\n", true);
    writeFile(QStringLiteral("C:\\apps\\plain-run"), "#!/bin/sh\necho\n", false);
    writeFile(QStringLiteral("C:\\docs\\notes.txt"), "words", true);
    writeFile(QStringLiteral("C:\\apps\\notes.desktop"), "[Desktop Entry]\nExec=notes %f\n", false);
    writeFile(QStringLiteral("C:\\apps\\OLD.PIF"), "", false);
    // A file without a program name needs both a known beginning and the execute permission: "run"
    // and "plain-run" hold the same script and differ only in mode. "notes.txt" may be executed
    // but holds plain words. OLD.PIF is empty and not executable, yet its name alone makes it a
    // program. A file that is not there counts as a document.
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\tool")), Kind::Program);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\run")), Kind::Program);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\plain-run")), Kind::Document);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\docs\\notes.txt")), Kind::Document);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\notes.desktop")), Kind::DesktopEntry);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\OLD.PIF")), Kind::Program);
    EXPECT_EQ(kindOf(QStringLiteral("C:\\apps\\gone")), Kind::Document);
}

TEST_F(LauncherProgramFiles, AProgramTakesEachDocumentAsOneLinuxPath)
{
    writeFile(QStringLiteral("C:\\docs\\my notes.txt"), "words", false);
    const LauncherEntry e{QStringLiteral("Tool"), {}, QStringLiteral("C:\\apps"), QStringLiteral("tool"), {}};
    const auto bare = launchFor(e, {});
    ASSERT_TRUE(bare.has_value());
    // No file named "tool" was made in this test, so launchFor builds the path from folder and
    // file without asking for the program to exist. A document is treated differently: one that is
    // gone, as below, gives no launch at all.
    EXPECT_EQ(bare->program, QStringLiteral("C:\\apps\\tool"));
    EXPECT_TRUE(bare->args.isEmpty());
    const auto withDoc = launchFor(e, {QStringLiteral("C:\\docs\\my notes.txt")});
    ASSERT_TRUE(withDoc.has_value());
    EXPECT_EQ(withDoc->args, QStringList{QString::fromStdString(drives.native(QStringLiteral("C:\\docs\\my notes.txt")))});
    EXPECT_FALSE(launchFor(e, {QStringLiteral("C:\\docs\\gone.txt")}).has_value());
}

TEST_F(LauncherProgramFiles, ADesktopEntryStartsFromItsExecLine)
{
    writeFile(QStringLiteral("C:\\docs\\my notes.txt"), "words", false);
    writeFile(QStringLiteral("C:\\apps\\notes.desktop"),
              "[Desktop Entry]\nType=Application\nName=Notes\nExec=\"/opt/note pad/notes\" --new %F\n", false);
    const LauncherEntry e{QStringLiteral("Notes"), {}, QStringLiteral("C:\\apps"), QStringLiteral("notes.desktop"), {}};
    const auto bare = launchFor(e, {});
    ASSERT_TRUE(bare.has_value());
    // The quotes in the Exec line keep the space inside the program path and are then removed.
    // With no documents %F vanishes altogether, leaving no empty argument.
    EXPECT_EQ(bare->program, QStringLiteral("/opt/note pad/notes"));
    EXPECT_EQ(bare->args, QStringList{QStringLiteral("--new")});
    const auto withDoc = launchFor(e, {QStringLiteral("C:\\docs\\my notes.txt")});
    ASSERT_TRUE(withDoc.has_value());
    EXPECT_EQ(withDoc->args, (QStringList{QStringLiteral("--new"),
                                          QString::fromStdString(drives.native(QStringLiteral("C:\\docs\\my notes.txt")))}));

    // Without an Exec line there is nothing to start, and launchFor answers with no value.
    writeFile(QStringLiteral("C:\\apps\\broken.desktop"), "no entry here\n", false);
    EXPECT_FALSE(launchFor({QStringLiteral("B"), {}, QStringLiteral("C:\\apps"), QStringLiteral("broken.desktop"), {}}, {})
                     .has_value());
}

TEST_F(LauncherProgramFiles, ARealDesktopEntryGetsTheDocumentAsOneArgumentInItsFolder)
{
    const std::string out = drives.native(QStringLiteral("C:\\docs\\args.out"));
    // The script writes each argument on a line of its own, then its working folder. It fills
    // args.tmp first and renames it to the final name at the end, so that the waiting loop below
    // does not pick up a half-written file.
    writeFile(QStringLiteral("C:\\apps\\echo args"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\n"
                                                      "pwd >> args.tmp\nmv args.tmp \"$OUT\"\n", true);
    const std::string script = drives.native(QStringLiteral("C:\\apps\\echo args"));
    // env passes the output path to the script as a variable, which keeps it out of the arguments
    // being checked.
    writeFile(QStringLiteral("C:\\apps\\echo.desktop"),
              "[Desktop Entry]\nType=Application\nName=Echo\nExec=env OUT=" + out + " \"" + script + "\" %f\n", false);
    writeFile(QStringLiteral("C:\\docs\\my notes.txt"), "words", false);
    const LauncherEntry e{QStringLiteral("Echo"), {}, QStringLiteral("C:\\apps"), QStringLiteral("echo.desktop"), {}};
    const auto launch = launchFor(e, {QStringLiteral("C:\\docs\\my notes.txt")});
    ASSERT_TRUE(launch.has_value());
    core::DesktopStarter starter;
    // Results up to 32 count as a failed start.
    ASSERT_GT(starter.start(launch->program, launch->args, e.folder, core::WindowNormalFocus), 32);
    QElapsedTimer waited;
    waited.start();
    // The started program runs on its own, so the test looks for its output every 20 ms and gives
    // up after 10 seconds.
    while (!drives.exists(QStringLiteral("C:\\docs\\args.out")) && waited.elapsed() < 10000)
        QThread::msleep(20);
    const auto written = drives.read(QStringLiteral("C:\\docs\\args.out"));
    ASSERT_TRUE(written.has_value());
    // Had the path been split at the space in "my notes.txt", it would fill two lines here. The
    // last line is the entry's folder, handed to the starter as the working folder.
    EXPECT_EQ(*written, drives.native(QStringLiteral("C:\\docs\\my notes.txt")) + "\n"
                            + drives.native(QStringLiteral("C:\\apps")) + "\n");
}

// The list file holds one quoted value per line, so a quote or line break inside a value could not
// be read back. Spaces and brackets do no harm.
TEST(LauncherPrograms, DoubleQuotesAndLineBreaksCannotBeStored)
{
    EXPECT_TRUE(canStore(QStringLiteral("my notes (2).txt")));
    for (const QString& bad : {QStringLiteral("say \"hi\""), QStringLiteral("two\nlines"), QStringLiteral("cr\r")})
        EXPECT_FALSE(canStore(bad));
}

}  // namespace

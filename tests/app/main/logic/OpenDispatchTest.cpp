// Opening a file row: the decision by the end of the name, programs started
// in their folder, documents through their associated program or one the
// user picks; paths with blanks go through as one argument.
#include "app/main/logic/DocumentOpener.h"
#include "app/main/logic/OpenDispatch.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/TerminalStandIns.h"

#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

using testkit::RecordingStarter;

namespace {

TEST(DecideOpen, OnlyTheLastThreeCharactersCountInAnyCase)
{
    const struct {
        const char* name;
        OpenAction::Kind kind;
    } cases[] = {
        {"SETUP.EXE", OpenAction::RunProgram},
        {"setup_exe", OpenAction::RunProgram},     // no dot needed
        {"tool.Com", OpenAction::RunProgram},
        {"run me.bat", OpenAction::RunProgram},
        {"exe", OpenAction::RunProgram},
        {"TAVO.HLP", OpenAction::ShowHelp},
        {"secret.TpF", OpenAction::ProtectedFile},
        {"secrettpf", OpenAction::ProtectedFile},
        {"Readme.TXT.LNK", OpenAction::Shortcut},
        {"README.TXT", OpenAction::Document},
        {"report 2024.pdf", OpenAction::Document},
        {"archive.exe.txt", OpenAction::Document},   // the end decides, not the first dot
        {"ex", OpenAction::Document},
        {"x.ex", OpenAction::Document},
        {"notes.lnk.txt", OpenAction::Document},
        {"日本語.ＥＸＥ", OpenAction::Document},       // full-width letters are no extension
    };
    for (const auto& c : cases) {
        const OpenAction a = DecideOpen(QStringLiteral("C:\\My Docs\\"), QString::fromUtf8(c.name));
        EXPECT_EQ(a.kind, c.kind) << c.name;
        EXPECT_EQ(a.path, QStringLiteral("C:\\My Docs\\") + QString::fromUtf8(c.name));
        EXPECT_EQ(a.workingFolder, QStringLiteral("C:\\My Docs"));
    }
}

TEST(DecideOpen, ADriveRootWorksInTheRoot)
{
    const OpenAction a = DecideOpen(QStringLiteral("D:\\"), QStringLiteral("GAME.EXE"));
    EXPECT_EQ(a.kind, OpenAction::RunProgram);
    EXPECT_EQ(a.path, QStringLiteral("D:\\GAME.EXE"));
    EXPECT_EQ(a.workingFolder, QStringLiteral("D:"));
}

class Opening : public ::testing::Test {
protected:
    Opening() : drives(QStringLiteral("CD")), starter(RecordingStarter::install()) { ui::testApp(); }
    ~Opening() override { RecordingStarter::uninstall(); }

    testkit::DriveFixture drives;
    RecordingStarter& starter;
};

TEST_F(Opening, AProgramStartsWithoutArgumentsInItsOwnFolder)
{
    const OpenAction a = DecideOpen(QStringLiteral("C:\\my progs\\"), QStringLiteral("RUN ME.EXE"));
    EXPECT_GT(RunProgram(a), 32);
    ASSERT_EQ(starter.calls.size(), 1u);
    const auto& call = starter.calls[0];
    EXPECT_EQ(call.kind, RecordingStarter::Kind::Start);
    EXPECT_EQ(call.program, QStringLiteral("C:\\my progs\\RUN ME.EXE"));
    EXPECT_TRUE(call.args.isEmpty());
    EXPECT_EQ(call.workingFolder, QStringLiteral("C:\\my progs"));
    EXPECT_EQ(call.windowState, core::WindowNormalFocus);
}

struct AssociationCase {
    const char* title;
    core::FoundProgram found;
    int openResult;
    DocumentOpener::Outcome outcome;
    bool opens;
    const char* message;   // nullptr: none
};

TEST_F(Opening, ADocumentGoesToItsAssociatedProgram)
{
    drives.build({QStringLiteral("C:\\My Docs\\read me.txt=hello")});
    const QString doc = QStringLiteral("C:\\My Docs\\read me.txt");
    const AssociationCase cases[] = {
        {"found and opened", {core::StartOk, QStringLiteral("D:\\usr\\bin\\viewer")}, core::StartOk,
         DocumentOpener::Opened, true, nullptr},
        {"no association", {core::StartNoAssociation, {}}, core::StartOk, DocumentOpener::NoProgram, false, nullptr},
        {"no such file", {core::StartFileNotFound, {}}, core::StartOk, DocumentOpener::NoProgram, false, nullptr},
        {"program fails to start", {core::StartOk, QStringLiteral("D:\\usr\\bin\\viewer")}, core::StartAccessDenied,
         DocumentOpener::Failed, true, "アプリケーション(No:5)D:\\usr\\bin\\viewer　を実行できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        starter.calls.clear();
        starter.findResult = c.found;
        starter.openResult = c.openResult;
        testkit::ScriptedDialogs dialogs;
        if (c.message)
            dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK).withIcon(ui::vbCritical);
        EXPECT_EQ(DocumentOpener::openWithAssociatedApp(doc), c.outcome);
        ASSERT_EQ(starter.calls.size(), c.opens ? 2u : 1u);
        EXPECT_EQ(starter.calls[0].kind, RecordingStarter::Kind::FindExecutable);
        EXPECT_EQ(starter.calls[0].program, doc);
        if (c.opens) {
            EXPECT_EQ(starter.calls[1].kind, RecordingStarter::Kind::OpenDocument);
            EXPECT_EQ(starter.calls[1].program, doc);   // one argument, blanks and all
            EXPECT_EQ(starter.calls[1].workingFolder, QStringLiteral("C:\\My Docs"));
            EXPECT_EQ(starter.calls[1].windowState, core::WindowNormalFocus);
        }
    }
}

TEST_F(Opening, TheProgramDialogStartsTheChosenProgramWithTheDocument)
{
    drives.build({QStringLiteral("C:\\My Docs\\read me.txt=hello")});
    testkit::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral("D:\\usr\\bin\\my editor")).withTitle(QStringLiteral("アプリケーションの指定"));
    EXPECT_TRUE(DocumentOpener::openWithChosenProgram(QStringLiteral("C:\\My Docs\\read me.txt")));
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].kind, RecordingStarter::Kind::Start);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("D:\\usr\\bin\\my editor"));
    // The program gets the file by its path on this system, blanks and all, as one argument.
    EXPECT_EQ(starter.calls[0].args,
              QStringList{QString::fromStdString(drives.native(QStringLiteral("C:\\My Docs\\read me.txt")))});
    EXPECT_EQ(starter.calls[0].workingFolder, QStringLiteral("C:\\My Docs"));
}

TEST_F(Opening, TheProgramDialogEndsSilentlyOnCancelAMissingFileOrAFailedStart)
{
    drives.build({QStringLiteral("C:\\a.txt=x")});
    {
        testkit::ScriptedDialogs dialogs;   // any message would fail the test
        dialogs.expectOpenFile(std::nullopt);
        EXPECT_FALSE(DocumentOpener::openWithChosenProgram(QStringLiteral("C:\\a.txt")));
        EXPECT_TRUE(starter.calls.empty());
    }
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(QStringLiteral("D:\\bin\\ed"));
        EXPECT_FALSE(DocumentOpener::openWithChosenProgram(QStringLiteral("C:\\gone.txt")));
        EXPECT_TRUE(starter.calls.empty());
    }
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(QStringLiteral("D:\\bin\\ed"));
        starter.startResult = core::StartAccessDenied;
        EXPECT_FALSE(DocumentOpener::openWithChosenProgram(QStringLiteral("C:\\a.txt")));
        EXPECT_EQ(starter.calls.size(), 1u);
    }
}

// The real starter: a program in a folder with blanks runs there, with no
// shell between; without its execute bit it does not run at all.
class RealStart : public ::testing::Test {
protected:
    RealStart() : drives(QStringLiteral("C")) { RecordingStarter::uninstall(); }
    testkit::DriveFixture drives;
};

TEST_F(RealStart, AProgramRunsInTheListedFolderAndAFileWithoutTheExecuteBitDoesNot)
{
    const QString folder = QStringLiteral("C:\\my progs\\");
    drives.build({folder + QStringLiteral("run me.exe=#!/bin/sh\npwd > \"where it ran.txt\"\n"),
                  folder + QStringLiteral("plain.exe=#!/bin/sh\ntouch ran\n")});
    ASSERT_EQ(::chmod(drives.native(folder + QStringLiteral("run me.exe")).c_str(), 0755), 0);

    EXPECT_GT(RunProgram(DecideOpen(folder, QStringLiteral("run me.exe"))), 32);
    // The shell writes the line after it has made the file: wait for the line.
    std::optional<std::string> where;
    for (int i = 0; i < 250; ++i) {
        where = drives.read(folder + QStringLiteral("where it ran.txt"));
        if (where && where->ends_with('\n'))
            break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(where && where->ends_with('\n'));
    EXPECT_EQ(std::filesystem::canonical(where->substr(0, where->size() - 1)),
              std::filesystem::canonical(drives.native(QStringLiteral("C:\\my progs"))));

    // From here on every program this test starts stays its child (a
    // detached start leaves its program to the nearest such ancestor), so a
    // program that the refused start began would be there to wait for.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Unreap {
        ~Unreap() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } unreap;
    EXPECT_EQ(RunProgram(DecideOpen(folder, QStringLiteral("plain.exe"))), core::StartAccessDenied);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the refused start left a process";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(drives.exists(folder + QStringLiteral("ran")));
}

// A text file whose editor runs in a terminal, as vim's entry does on
// Debian: with only x-terminal-emulator on PATH it opens there; with no
// terminal at all the start fails with the usual message.
TEST_F(RealStart, ATextFileWhoseEditorRunsInATerminalOpensInTheTerminalThereIs)
{
    ui::testApp();
    testkit::TerminalStandIns terminals(drives, drives.home() + "/.local/share", drives.home() + "/.config");
    drives.build({QStringLiteral("C:\\my docs\\read me.txt=words")});
    const QString doc = QStringLiteral("C:\\my docs\\read me.txt");

    terminals.usePath({"x-terminal-emulator"});
    EXPECT_EQ(DocumentOpener::openWithAssociatedApp(doc), DocumentOpener::Opened);
    EXPECT_EQ(terminals.recorded(),
              (std::vector<std::string>{"x-terminal-emulator", drives.native(QStringLiteral("C:\\my docs")), "-e",
                                        terminals.editor(), drives.native(doc)}));

    terminals.clear();
    terminals.usePath({});
    testkit::ScriptedDialogs dialogs;
    dialogs
        .expectMsgBox(QStringLiteral("アプリケーション(No:5)%1　を実行できません")
                          .arg(QString::fromStdString(terminals.editor())),
                      ui::vbOK)
        .withIcon(ui::vbCritical);
    EXPECT_EQ(DocumentOpener::openWithAssociatedApp(doc), DocumentOpener::Failed);
    EXPECT_FALSE(terminals.hasRecord());
}

}  // namespace

// The program dialog opens on the document's drive (in the system's program
// folder when that drive holds it) and offers every drive as a place.
TEST_F(Opening, TheProgramDialogOpensOnTheDocumentsDriveWithTheDrivesAsPlaces)
{
    drives.build({QStringLiteral("D:\\docs\\a.txt=x")});
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(std::nullopt);
        EXPECT_FALSE(DocumentOpener::openWithChosenProgram(QStringLiteral("D:\\docs\\a.txt")));
        ASSERT_EQ(dialogs.log().size(), 1u);
        EXPECT_EQ(dialogs.log()[0].initialFolder, QStringLiteral("D:\\"));
        EXPECT_EQ(dialogs.log()[0].places, QStringList({QStringLiteral("C:\\"), QStringLiteral("D:\\")}));
    }
    core::driveMap().setFolder(u'D', "/");
    EXPECT_EQ(DocumentOpener::programFolderFor(QStringLiteral("D:\\home\\a.txt")), QStringLiteral("D:\\usr\\bin"));
    EXPECT_EQ(DocumentOpener::programFolderFor(QStringLiteral("c:\\a.txt")), QStringLiteral("C:\\"));
    EXPECT_EQ(DocumentOpener::programFolderFor(QString()), QString());
}

// A program chosen outside every drive cannot be named by a program path:
// the user is told, and nothing starts.
TEST_F(Opening, AProgramChosenOutsideTheDrivesIsRefusedWithAMessage)
{
    drives.build({QStringLiteral("C:\\a.txt=x")});
    testkit::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral(""));
    dialogs.expectMsgBox(DocumentOpener::UnnamedProgramMessage, ui::vbOK).withIcon(ui::vbExclamation);
    EXPECT_FALSE(DocumentOpener::openWithChosenProgram(QStringLiteral("C:\\a.txt")));
    EXPECT_TRUE(starter.calls.empty());
}

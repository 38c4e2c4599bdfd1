// Shortcuts of a file-list row and the format menu of a removable drive,
// through the main window. The desktop folders are those of the fixture's
// own home folder; the format program is recorded, never started.
#include "TreeFormFixture.h"

#include "platform/ui/KeyCodes.h"
#include "tests/testkit/RecordingStarter.h"

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The message starts with the row's file name, not with its full path.
const QString LinkFailed = QStringLiteral("MY MEMO.TXT ：ﾘﾝｸﾌｧｲﾙが作成できませんでした．");
// The name of the target, the suffix for a shortcut and the extension; the Name entry inside the
// file is the same text without ".desktop".
const std::string LinkFile = "MY MEMO.TXTへのｼｮｰﾄｶｯﾄ.desktop";

// A file that does not exist gives an empty string, so a test that needs the content has to check
// for that itself.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The regular files below a folder, relative to it.
std::vector<std::string> filesBelow(const std::string& folder)
{
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. Tests rely on this for folders that no command has made. Folders themselves are
    // not listed, only files.
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).string());
    // A directory is walked in no fixed order, so the list is sorted before it is compared.
    std::sort(files.begin(), files.end());
    return files;
}

class Shortcuts : public TreeFormFixture {
protected:
    void SetUp() override
    {
        drives.build({QStringLiteral("C:\\DOC\\MY MEMO.TXT=memo")});
        loadShown();
        ui::Node c;
        // Nodes count from 1, and the search for the drive leaves out the first one.
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i)
            if (form->TreeView1.Nodes(i).Text().startsWith(QStringLiteral("c:")))
                c = form->TreeView1.Nodes(i);
        // The drive is expanded before its first child is taken as the current folder, and the
        // list is drawn from that folder.
        form->TreeView1_Expand(c);
        state.CurrentNode = c.Child();
        form->DrawListView1();
        ui::ListItem row = form->ListView1.ListItems(1);
        // If this fails, GoogleTest skips the test body, so no command runs on a wrong row.
        ASSERT_EQ(row.Text(), QStringLiteral("MY MEMO.TXT"));
        form->ListView1.setSelectedItem(row);
        form->ListView1_ItemClick(row);
    }

    std::string desktop() const { return drives.home() + "/Desktop"; }
    std::string autostart() const { return drives.home() + "/.config/autostart"; }
    // The window's fixture points XDG_DATA_HOME at a folder of its own.
    std::string applications() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/applications"; }
    std::string target() const { return drives.native(QStringLiteral("C:\\DOC\\MY MEMO.TXT")); }
};

TEST_F(Shortcuts, TheDesktopCommandPutsTheShortcutOnTheDesktopAndNoneInTheProgramMenu)
{
    // The choice is queued first, because the pop-up is answered while the mouse handler is still
    // running. The other shortcut tests call the menu handlers directly.
    popups.expectPopup(QStringLiteral("mnuPopUpMenuListView"), QStringLiteral("mnuLinkDestTop"));
    form->ListView1_MouseUp(ui::vbRightButton, 0, 0, 0);

    const std::string text = readAll(desktop() + "/" + LinkFile);
    EXPECT_NE(text.find("Name=MY MEMO.TXTへのｼｮｰﾄｶｯﾄ\n"), std::string::npos) << text;
    // The path contains a blank, so it has to stand in quotes to reach xdg-open as one argument.
    EXPECT_NE(text.find("Exec=xdg-open \"" + target() + "\"\n"), std::string::npos) << text;
    EXPECT_TRUE(filesBelow(applications()).empty());
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Shortcuts, TheSameCommandAgainFailsAndLeavesTheFirstShortcutAndTheProgramMenuAlone)
{
    form->mnuLinkDestTop_Click();
    const std::string first = readAll(desktop() + "/" + LinkFile);
    ASSERT_FALSE(first.empty());
    // A shortcut of the same name that the user keeps in the program menu.
    fs::create_directories(applications());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // command runs.
    std::ofstream(applications() + "/" + LinkFile) << "the user's own";

    dialogs.expectMsgBox(LinkFailed, ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical)
        .withTitle(QStringLiteral("登録ﾘﾝｸﾌｧｲﾙ作成ｴﾗｰ"));
    form->mnuLinkDestTop_Click();

    EXPECT_EQ(readAll(desktop() + "/" + LinkFile), first);
    EXPECT_EQ(readAll(applications() + "/" + LinkFile), "the user's own");
    // Exactly one file: the failed command neither replaced the user's shortcut nor left another
    // beside it.
    EXPECT_EQ(filesBelow(applications()), std::vector<std::string>{LinkFile});
}

TEST_F(Shortcuts, TheStartUpCommandPutsTheShortcutIntoAutostart)
{
    form->mnuLinkStartMenu_Click();
    EXPECT_EQ(filesBelow(autostart()), std::vector<std::string>{LinkFile});
    EXPECT_TRUE(filesBelow(desktop()).empty());
    EXPECT_TRUE(noMessagesSinceLoad());
}

TEST_F(Shortcuts, TheProgramMenuTakesTheShortcutDirectlyOrInANewGroup)
{
    form->mnuLinkProgNoFolder_Click();
    dialogs.expectInputBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録するｸﾞﾙｰﾌﾟ名を入力して下さい"), QStringLiteral("道具 箱"))
        .withTitle(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｫﾙﾀﾞ作成"));
    form->mnuLinkProgFolder_Click();
    // Sorting is by bytes, so the name starting with "M" comes before the group, whose first UTF-8
    // byte is higher. The blank in the group name is kept.
    EXPECT_EQ(filesBelow(applications()), (std::vector<std::string>{LinkFile, "道具 箱/" + LinkFile}));
    // The input box may itself count as a message, so it is enough that the last entry in the log
    // is that box and not an error.
    EXPECT_TRUE(noMessagesSinceLoad() || dialogs.log().back().kind == testkit::Question::InputBox);
}

TEST_F(Shortcuts, AnEmptyOrCancelledGroupNameMakesNothing)
{
    // Asks twice, once cancelled and once left empty. Neither answer has a failure message queued,
    // unlike the refused names in the next test.
    dialogs.expectInputBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録するｸﾞﾙｰﾌﾟ名を入力して下さい"), QString());
    form->mnuLinkProgFolder_Click();
    dialogs.expectInputBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録するｸﾞﾙｰﾌﾟ名を入力して下さい"), QStringLiteral(""));
    form->mnuLinkProgFolder_Click();
    EXPECT_TRUE(filesBelow(applications()).empty());
}

TEST_F(Shortcuts, AGroupNameThatIsNoSingleNameIsRefusedWithTheFailureMessage)
{
    // A path that climbs out, the parent folder itself and a name with two levels: each is
    // refused, because a group has to be one folder directly in the program menu.
    for (const QString& group : {QStringLiteral("../../Desktop"), QStringLiteral(".."), QStringLiteral("a/b")}) {
        dialogs.expectInputBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録するｸﾞﾙｰﾌﾟ名を入力して下さい"), group);
        dialogs.expectMsgBox(LinkFailed, ui::vbOK)
            .withStyle(ui::vbOKOnly | ui::vbCritical)
            .withTitle(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ登録ﾘﾝｸﾌｧｲﾙ作成ｴﾗｰ"));
        form->mnuLinkProgFolder_Click();
    }
    // Looks through the whole home folder, so a shortcut that "../../Desktop" had led somewhere
    // else below it would be found too.
    EXPECT_TRUE(filesBelow(drives.home()).empty());
    EXPECT_TRUE(filesBelow(applications()).empty());
}

// ---- the format menu ----

class FormatMenu : public TreeFormFixture {
protected:
    FormatMenu() : TreeFormFixture(QStringLiteral("CWA")) {}

    void SetUp() override
    {
        drives.setDrive(u'A', core::DriveRemovable);
        // The folder name has a blank, which shows whether the path is later handed over as one
        // argument.
        disk = drives.scratch() + "/MY DISK";
        fs::create_directories(disk);
        // Drive type and folder are set before the form loads, because the drive's node is looked
        // up in the tree that loading fills.
        core::driveMap().setFolder(u'A', disk);
        drives.build({QStringLiteral("A:\\x\\")});
        loadShown();
        starter = &testkit::RecordingStarter::install();
        for (int i = 2; i <= form->TreeView1.Nodes.Count(); ++i)
            if (form->TreeView1.Nodes(i).Text().startsWith(QStringLiteral("a:")))
                driveA = form->TreeView1.Nodes(i);
        ASSERT_TRUE(driveA);
    }
    void TearDown() override
    {
        // The recorder and the environment variable belong to the whole process, so they are taken
        // back here and cannot reach the next test.
        testkit::RecordingStarter::uninstall();
        unsetenv("TAVO_FORMAT_COMMAND");
    }

    // A right click on the drive's node, picking the item from the pop-up.
    void pick(const QString& item)
    {
        // The node is selected and clicked first, so the menu command finds drive A as the current
        // one when the pop-up returns its item.
        form->TreeView1.setSelectedItem(driveA);
        form->TreeView1_NodeClick(driveA);
        popups.expectPopup(QStringLiteral("mnupopup2"), item);
        form->TreeView1_MouseUp(ui::vbRightButton, 0, 0, 0);
    }

    void expectFailureMessage()
    {
        dialogs.expectMsgBox(QStringLiteral("フォーマットプログラムが実行できません\rFormat.com が存在するか確認して下さい。"), ui::vbOK)
            .withStyle(ui::vbOKOnly | ui::vbCritical);
    }

    std::string disk;
    ui::Node driveA;
    // Set in SetUp from the installed recorder and not deleted here; TearDown uninstalls it.
    testkit::RecordingStarter* starter = nullptr;
};

TEST_F(FormatMenu, EachMediumStartsTheConfiguredProgramOnTheDrivesFolderAsOneArgument)
{
    // The program path contains blanks as well and has to arrive whole, not cut into a program and
    // arguments.
    setenv("TAVO_FORMAT_COMMAND", "/opt/disk tools/format disk", 1);
    const QString windowsDir = state.WindowsDir;
    const QStringList rowsBefore = rows();
    for (const QString& item : {QStringLiteral("mnu144MB"), QStringLiteral("mnu125MB"), QStringLiteral("mnu128MB"),
                                QStringLiteral("mnu230MB"), QStringLiteral("mnu650MB")}) {
        SCOPED_TRACE(item.toStdString());
        // Emptied for each item, so the count of 1 below belongs to this item alone.
        starter->calls.clear();
        pick(item);
        ASSERT_EQ(starter->calls.size(), 1u);
        const auto& call = starter->calls[0];
        EXPECT_EQ(call.kind, testkit::RecordingStarter::Kind::Start);
        EXPECT_EQ(call.program, QStringLiteral("/opt/disk tools/format disk"));
        EXPECT_EQ(call.args, QStringList{QFile::decodeName(QByteArray::fromStdString(disk))});
        EXPECT_EQ(call.windowState, core::WindowNormalFocus);
        // The program must not be started with the drive it is to format as its working folder.
        EXPECT_FALSE(call.workingFolder.startsWith(QStringLiteral("A:"), Qt::CaseInsensitive));
    }
    EXPECT_TRUE(noMessagesSinceLoad());
    // Nothing is refreshed, and the shared Windows directory keeps its letter case.
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(state.WindowsDir, windowsDir);
}

TEST_F(FormatMenu, WithoutAConfiguredProgramTheFailureIsReported)
{
    // Unset here as well, so a value from the environment the tests run in cannot supply a
    // program.
    unsetenv("TAVO_FORMAT_COMMAND");
    expectFailureMessage();
    pick(QStringLiteral("mnu650MB"));
    // Without a configured program no start is even tried, though the message is the same as for a
    // start that fails.
    EXPECT_TRUE(starter->calls.empty());
}

TEST_F(FormatMenu, AProgramThatCannotBeStartedIsReported)
{
    setenv("TAVO_FORMAT_COMMAND", "no-such-format-program", 1);
    // The recorder notes the call and then returns this result, so one call is counted although
    // the start fails.
    starter->startResult = core::StartFileNotFound;
    expectFailureMessage();
    pick(QStringLiteral("mnu144MB"));
    EXPECT_EQ(starter->calls.size(), 1u);
}

}  // namespace

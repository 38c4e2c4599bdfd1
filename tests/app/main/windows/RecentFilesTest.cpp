// Recent files: the entries read from the Recent folder's shortcut files,
// the library's answer for a shortcut, and the opening of its document
// with the messages for a shortcut that is gone and a document that is.
#include "app/main/windows/RecentFilesMenu.h"
#include "app/main/logic/RecentLinkOpener.h"

#include "platform/core/RecentFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"
#include "tests/testkit/ControlTexts.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using testkit::RecordingStarter;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below. It makes failed comparisons
// print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Turns a host path into the path part of a file URL. The slash is excluded from the encoding so
// that folders stay separated, while a space becomes %20.
std::string QUrlPercent(const std::string& native)
{
    return QUrl::toPercentEncoding(QString::fromStdString(native), "/").toStdString();
}

const QString WindowsDir = QStringLiteral("C:\\WINDOWS");
// Ends in a backslash, so a file name can be appended directly, and the drive fixture takes it as
// a folder to create.
const QString Recent = QStringLiteral("C:\\WINDOWS\\Recent\\");
const QString MissingShortcut = QStringLiteral("[最近使ったファイル]　の下の [更新] を行ってみて下さい。\r\r"
                                               "それでもこのメッセイジが出る場合には、原因不明のエラーです．");

TEST(RecentCaption, TheNameUpToTheFirstLnkInAnyCase)
{
    // The cut is made at the first ".lnk", not the last: "x.lnk.lnk" gives "x", and
    // "report.LnK.txt" gives "report" although the name ends otherwise.
    const struct {
        const char* file;
        const char* caption;
        bool hasLnk;
    } cases[] = {
        {"Readme.TXT.LNK", "Readme.TXT", true},
        {"a b.txt.lnk", "a b.txt", true},
        {"x.lnk.lnk", "x", true},
        {"report.LnK.txt", "report", true},
        {".lnk", "", true},
        {"notes.txt", "notes.txt", false},      // the whole name
        {"foolnk", "foolnk", false},            // "lnk" without its dot
        {"日本語の文書.doc.lnk", "日本語の文書.doc", true},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(RecentFilesMenu::captionOf(file), QString::fromUtf8(c.caption)) << c.file;
        // An empty name and no name are different answers: ".lnk" yields a value that is empty,
        // "notes.txt" yields none, although both have a caption.
        EXPECT_EQ(RecentLinkOpener::nameBeforeLnk(file).has_value(), c.hasLnk) << c.file;
    }
}

// A form reduced to two popup menus, each with its own array of entries at the third level.
// Members are constructed in the order declared, so each menu must follow its parent.
class RecentForm : public ui::Form {
public:
    RecentForm() : ui::Form(QStringLiteral("Form1")) {}
    ui::Menu mnuPopUpMenuListView{this, "mnuPopUpMenuListView"};
    ui::Menu mnuDumy1{&mnuPopUpMenuListView, "mnuDumy1", QStringLiteral("最近使ったファイル")};
    ui::Menu mnuUsedFilesMain{&mnuDumy1, "mnuUsedFilesMain", QStringLiteral("表示")};
    ui::MenuArray mnuUsedFilesList{&mnuUsedFilesMain, "mnuUsedFilesList", QStringLiteral("(なし)")};
    ui::Menu mnupopup2{this, "mnupopup2"};
    ui::Menu mnuDumy3{&mnupopup2, "mnuDumy3", QStringLiteral("最近使ったファイル")};
    ui::Menu mnuUsedFilesMain2{&mnuDumy3, "mnuUsedFilesMain2", QStringLiteral("表示")};
    ui::MenuArray mnuUsedFilesList2{&mnuUsedFilesMain2, "mnuUsedFilesList2", QStringLiteral("(なし)")};
    // Refers to both arrays, hence declared after them; one refresh fills the two alike.
    RecentFilesMenu recent{mnuUsedFilesList, mnuUsedFilesList2};

protected:
    void design() override
    {
        mnuPopUpMenuListView.setVisible(false);
        mnupopup2.setVisible(false);
    }
};

// Gives each test drives C: and D:, an empty Recent folder, and a recorder in place of the real
// program starter. The recorder is installed for the whole process, so the destructor must take it
// out again before the next test.
class RecentFiles : public ::testing::Test {
protected:
    RecentFiles() : drives(QStringLiteral("CD")), starter(RecordingStarter::install())
    {
        drives.build({Recent});
    }
    ~RecentFiles() override { RecordingStarter::uninstall(); }

    // A shortcut file as the platform writes it for a document in folder.
    void shortcut(const QString& fileName, const QString& folder)
    {
        // Only the folder goes into the bytes. The document's name is taken from the shortcut's
        // own file name, so "a b.txt.lnk" written for C:\My Docs stands for C:\My Docs\a b.txt.
        const std::string bytes = core::recentLinkBytes(folder);
        ASSERT_FALSE(bytes.empty());
        drives.write(Recent + fileName, bytes);
    }
    // Both menus must show the same entries in the same order, whichever one the user opens.
    void expectEntries(const QStringList& expected)
    {
        EXPECT_EQ(testkit::captions(form.mnuUsedFilesList), expected);
        EXPECT_EQ(testkit::captions(form.mnuUsedFilesList2), expected);
    }

    testkit::DriveFixture drives;
    RecordingStarter& starter;
    // The application object before any form.
    const bool appReady = (ui::testApp(), true);
    // Constructed after the application object above, since widgets need one to exist.
    RecentForm form;
};

TEST_F(RecentFiles, EntriesFollowTheFolderInItsOrderAndOnlyWhenRefreshed)
{
    // Written out of order on purpose of the check: "R" is 0x52 and "a" is 0x61, so Readme.TXT
    // must come first whatever the order of creation.
    shortcut(QStringLiteral("b doc.txt.lnk"), QStringLiteral("C:\\docs"));
    shortcut(QStringLiteral("a.lnk"), QStringLiteral("C:\\docs"));
    shortcut(QStringLiteral("Readme.TXT.LNK"), QStringLiteral("C:\\docs"));
    drives.build({Recent + QStringLiteral("a folder\\"), Recent + QStringLiteral("plain.txt=x")});
    form.recent.refresh(WindowsDir);
    // Byte order: capitals first; folders are not entries, other files are.
    expectEntries({QStringLiteral("Readme.TXT"), QStringLiteral("a"), QStringLiteral("b doc.txt"),
                   QStringLiteral("plain.txt")});

    // Deletes the file behind the menu's back through its host path; the entry must stay until the
    // next refresh.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(drives.native(Recent + QStringLiteral("a.lnk")))));
    expectEntries({QStringLiteral("Readme.TXT"), QStringLiteral("a"), QStringLiteral("b doc.txt"),
                   QStringLiteral("plain.txt")});   // not followed by itself
    form.recent.refresh(WindowsDir);
    expectEntries({QStringLiteral("Readme.TXT"), QStringLiteral("b doc.txt"), QStringLiteral("plain.txt")});
}

TEST_F(RecentFiles, AnEmptyFolderLeavesElementZeroAsItWas)
{
    form.recent.refresh(WindowsDir);
    expectEntries({QStringLiteral("(なし)")});
    shortcut(QStringLiteral("x.txt.lnk"), QStringLiteral("C:\\docs"));
    shortcut(QStringLiteral("y.txt.lnk"), QStringLiteral("C:\\docs"));
    form.recent.refresh(WindowsDir);
    expectEntries({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    // Changes the disk after two entries were shown. The refresh then finds no file, so the array
    // shrinks to element zero, which keeps its old caption "x.txt" instead of returning to "(なし)".
    drives.swapDisk(u'C');
    drives.build({Recent});
    form.recent.refresh(WindowsDir);
    expectEntries({QStringLiteral("x.txt")});
    // That entry names a shortcut that is gone: the "?" answer.
    EXPECT_EQ(RecentLinkOpener::resolve(form.recent.link(0)), QStringLiteral("?"));
}

TEST_F(RecentFiles, TheLibraryGivesTheDocumentsFullPath)
{
    shortcut(QStringLiteral("a b.txt.lnk"), QStringLiteral("C:\\My Docs"));
    shortcut(QStringLiteral("Readme.TXT.LNK"), QStringLiteral("D:"));
    form.recent.refresh(WindowsDir);
    // Index 0 is the entry written second, because capitals sort first.
    const RecentLink first = form.recent.link(0);
    EXPECT_EQ(first.linkPath, Recent + QStringLiteral("Readme.TXT.LNK"));   // the file as it is spelled
    EXPECT_EQ(first.documentName, QStringLiteral("Readme.TXT"));
    // The stored folder "D:" has no trailing backslash; one is put between folder and name, giving
    // D:\Readme.TXT.
    EXPECT_EQ(RecentLinkOpener::resolve(first), QStringLiteral("D:\\Readme.TXT"));
    EXPECT_EQ(RecentLinkOpener::resolve(form.recent.link(1)), QStringLiteral("C:\\My Docs\\a b.txt"));
    EXPECT_EQ(RecentLinkOpener::resolve({Recent + QStringLiteral("none.lnk"), QStringLiteral("none")}),
              QStringLiteral("?"));
}

TEST_F(RecentFiles, OpeningAnEntryOpensItsDocumentWithTheAssociatedProgram)
{
    drives.build({QStringLiteral("C:\\My Docs\\a b.txt=hello")});
    shortcut(QStringLiteral("a b.txt.lnk"), QStringLiteral("C:\\My Docs"));
    form.recent.refresh(WindowsDir);
    testkit::ScriptedDialogs dialogs;
    RecentLinkOpener::open(form.recent.link(0), false);
    // Two calls in this order: the associated program is looked up first, and then the document
    // itself is opened, with its own folder as the working folder.
    ASSERT_EQ(starter.calls.size(), 2u);
    EXPECT_EQ(starter.calls[0].kind, RecordingStarter::Kind::FindExecutable);
    EXPECT_EQ(starter.calls[1].kind, RecordingStarter::Kind::OpenDocument);
    EXPECT_EQ(starter.calls[1].program, QStringLiteral("C:\\My Docs\\a b.txt"));
    EXPECT_EQ(starter.calls[1].workingFolder, QStringLiteral("C:\\My Docs"));
}

// Each row sets up the disk and the starter's answers, opens the same link, and states the
// message, the file chooser and the number of starter calls expected.
TEST_F(RecentFiles, EachOutcomeHasItsMessage)
{
    const QString doc = QStringLiteral("C:\\My Docs\\a b.txt");
    const QString title = QStringLiteral("[リンク先ファイル名: C:\\My Docs\\a b.txt ]");
    struct Row {
        const char* name;
        // Whether the document and the shortcut exist on disk, and the flag handed to open, which
        // changes the wording when the document is gone.
        bool document, link, fromList;
        core::FoundProgram found;
        // Zero stands for "not set" here and in found.code; the loop replaces it with a successful
        // answer.
        int openResult;
        QString text, title;     // the message, none when empty
        bool chooser;
        int starts;              // starter calls after the look-up
    } rows[] = {
        {"shortcut gone", true, false, false, {}, 0, MissingShortcut, {}, false, 0},
        {"document gone, from the menu", false, true, false, {}, 0,
         QStringLiteral("リンク元のファイルが削除されています。"), title, false, 0},
        {"document gone, from the file list", false, true, true, {}, 0,
         QStringLiteral("リンクファイル名が正しく読み込めませんでした．"), title, false, 0},
        {"no association", true, true, false, {core::StartNoAssociation, {}}, 0, {}, {}, true, 1},
        {"program fails", true, true, false, {core::StartOk, QStringLiteral("D:\\bin\\viewer")}, core::StartAccessDenied,
         QStringLiteral("アプリケーション(No:5)D:\\bin\\viewer　を実行できません"), {}, false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new disk for each row, so that a document or shortcut from the row before cannot turn
        // a "gone" case into a found one.
        drives.swapDisk(u'C');
        drives.build({Recent});
        if (r.document)
            drives.build({doc + QStringLiteral("=hello")});
        if (r.link)
            shortcut(QStringLiteral("a b.txt.lnk"), QStringLiteral("C:\\My Docs"));
        // The recorder lives through all rows; without clearing, the counts below would add up.
        starter.calls.clear();
        // Rows that do not care about the look-up get StartOk with a program, so their outcome
        // depends on the files alone.
        starter.findResult = r.found.code ? r.found : core::FoundProgram{core::StartOk, QStringLiteral("D:\\bin\\v")};
        starter.openResult = r.openResult ? r.openResult : core::StartOk;
        testkit::ScriptedDialogs dialogs;
        if (!r.text.isEmpty()) {
            auto& e = dialogs.expectMsgBox(r.text, ui::vbOK).withStyle(ui::vbCritical);
            // The title is compared just for rows that name one; the others leave it open.
            if (!r.title.isEmpty())
                e.withTitle(r.title);
        }
        // With no associated program the user is asked to pick one, and the script answers with
        // this path.
        if (r.chooser)
            dialogs.expectOpenFile(QStringLiteral("D:\\bin\\my editor"));
        // The link is built by hand rather than read from the menu, so the row without a shortcut
        // can be opened too.
        RecentLinkOpener::open({Recent + QStringLiteral("a b.txt.lnk"), QStringLiteral("a b.txt")}, r.fromList);
        // A missing document is known before any look-up: the path is empty.
        const bool looksUp = r.link && r.document;
        // For "no association" this is 1 look-up + 1 start = 2; for "program fails" 1 look-up + 1
        // failed open = 2; for a missing shortcut or document 0.
        ASSERT_EQ(int(starter.calls.size()), (looksUp ? 1 : 0) + r.starts);
        if (r.chooser) {
            EXPECT_EQ(starter.calls[1].kind, RecordingStarter::Kind::Start);
            EXPECT_EQ(starter.calls[1].program, QStringLiteral("D:\\bin\\my editor"));
            // The chosen program receives the host path of the document as one argument, spaces
            // included, not the drive-letter path.
            EXPECT_EQ(starter.calls[1].args, QStringList{QString::fromStdString(drives.native(doc))});
        }
    }
}

TEST_F(RecentFiles, AnAnswerThatCannotBeAPathIsReportedAndTheOpeningGoesOn)
{
    // After the last NUL: a text without a colon that begins past "z".
    drives.write(Recent + QStringLiteral("odd.lnk"), std::string("head\0", 5) + "ｚfolder");
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("リンクファイルの情報が正しくとれませんでした．"), ui::vbOK)
        .withStyle(ui::vbCritical)
        .withTitle(QStringLiteral("リンク情報エラー"));
    // The odd text is still used as the folder: "ｚfolder", a backslash and the name "odd" make the
    // path in the title. No such document exists, so a second message follows the first.
    dialogs.expectMsgBox(QStringLiteral("リンク元のファイルが削除されています。"), ui::vbOK)
        .withTitle(QStringLiteral("[リンク先ファイル名: ｚfolder\\odd ]"));
    RecentLinkOpener::open({Recent + QStringLiteral("odd.lnk"), QStringLiteral("odd")}, false);
    // Not even a look-up may happen once the document is found missing.
    EXPECT_TRUE(starter.calls.empty());
}

// The platform fills the Recent folder from the desktop's list; the menus
// then show those documents, and an entry opens its document.
TEST_F(RecentFiles, TheDesktopsRecentDocumentsBecomeEntriesThatOpen)
{
    drives.build({QStringLiteral("C:\\My Docs\\plan 2024.ods=x"), QStringLiteral("D:\\notes.txt=y")});
    const std::string xbel = drives.scratch() + "/recently-used.xbel";
    // The hrefs hold host paths, percent-encoded because "My Docs" and "plan 2024.ods" contain
    // spaces, which a URL cannot carry as they are.
    const std::string list =
        "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n"
        "<bookmark href=\"file://" + QUrlPercent(drives.native(QStringLiteral("C:\\My Docs\\plan 2024.ods"))) +
        "\" added=\"2024-05-01T10:00:00Z\" modified=\"2024-05-01T10:00:00Z\" visited=\"2024-05-01T10:00:00Z\"/>\n"
        "<bookmark href=\"file://" + QUrlPercent(drives.native(QStringLiteral("D:\\notes.txt"))) +
        "\" added=\"2024-05-02T10:00:00Z\" modified=\"2024-05-02T10:00:00Z\" visited=\"2024-05-02T10:00:00Z\"/>\n"
        "</xbel>\n";
    QFile f(QString::fromStdString(xbel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(list.data(), qint64(list.size()));
    // Closing flushes the buffered bytes, so the sync below reads the complete list.
    f.close();
    // Takes host paths for both the list and the folder, while the refresh after it reads the same
    // folder by its drive-letter path. The sync must come first, as the menus show what the folder
    // holds at the refresh.
    core::syncRecentLinks(xbel, drives.native(QStringLiteral("C:\\WINDOWS\\Recent")));
    form.recent.refresh(WindowsDir);
    expectEntries({QStringLiteral("notes.txt"), QStringLiteral("plan 2024.ods")});
    testkit::ScriptedDialogs dialogs;
    // "n" sorts before "p", so entry 1 is the document whose name and folder both contain a space;
    // it must come back from the encoding unchanged.
    RecentLinkOpener::open(form.recent.link(1), false);
    ASSERT_EQ(starter.calls.size(), 2u);
    EXPECT_EQ(starter.calls[1].program, QStringLiteral("C:\\My Docs\\plan 2024.ods"));
}

}  // namespace

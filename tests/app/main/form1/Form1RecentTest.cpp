// The recent-files menus of the main window: filled at start-up from the
// Recent folder, which the platform brings in line with the desktop's list
// of recently used documents; refreshed by "更新"; an entry opens its
// document or says why it cannot.
#include "MainWindowFixture.h"

#include "platform/core/RecentFiles.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ControlTexts.h"
#include "tests/testkit/ScriptedPopups.h"

#include <QFile>
#include <QUrl>

namespace {

using testkit::RecordingStarter;

const QString Recent = QStringLiteral("C:\\WINDOWS\\Recent\\");

class RecentMenus : public MainWindowTest {
protected:
    RecentMenus() : starter(RecordingStarter::install())
    {
        dataHome = drives.scratch();
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        drives.build({Recent});
    }
    ~RecentMenus() override
    {
        RecordingStarter::uninstall();
        unsetenv("XDG_DATA_HOME");
    }

    // A shortcut file of another program, in the form the library reads
    // (the document's folder after the last NUL of the first kilobyte);
    // the platform's own links would be taken away at start-up, since the
    // desktop's list of the test does not name their documents.
    void shortcut(const QString& fileName, const QString& folder)
    {
        drives.write(Recent + fileName, std::string("other program's link\0", 21) + folder.toStdString());
    }
    // The desktop's list of recently used documents.
    void recentlyUsed(const QStringList& documents)
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n";
        for (const QString& doc : documents) {
            const QByteArray url = QUrl::fromLocalFile(QString::fromStdString(drives.native(doc))).toEncoded();
            xml += "<bookmark href=\"" + url.toStdString()
                   + "\" added=\"2024-05-01T10:00:00Z\" modified=\"2024-05-01T10:00:00Z\" "
                     "visited=\"2024-05-01T10:00:00Z\"/>\n";
        }
        xml += "</xbel>\n";
        QFile f(QString::fromStdString(dataHome + "/recently-used.xbel"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.data(), qint64(xml.size()));
    }
    void expectEntries(const QStringList& expected)
    {
        EXPECT_EQ(testkit::captions(form.mnuUsedFilesList), expected);
        EXPECT_EQ(testkit::captions(form.mnuUsedFilesList2), expected);
    }

    std::string dataHome;
    RecordingStarter& starter;
};

TEST_F(RecentMenus, StartUpShowsTheDocumentsTheDesktopListsAndTheRecentFolderHolds)
{
    drives.build({QStringLiteral("C:\\My Docs\\plan 2024.ods=x"), QStringLiteral("D:\\notes.txt=y")});
    recentlyUsed({QStringLiteral("C:\\My Docs\\plan 2024.ods"), QStringLiteral("D:\\notes.txt")});
    shortcut(QStringLiteral("Older.TXT.LNK"), QStringLiteral("D:"));
    start();
    expectEntries({QStringLiteral("Older.TXT"), QStringLiteral("notes.txt"), QStringLiteral("plan 2024.ods")});

    // An entry opens its document with its associated program.
    form.mnuUsedFilesList.Click(2);
    ASSERT_EQ(starter.calls.size(), 2u);
    EXPECT_EQ(starter.calls[1].kind, RecordingStarter::Kind::OpenDocument);
    EXPECT_EQ(starter.calls[1].program, QStringLiteral("C:\\My Docs\\plan 2024.ods"));
}

TEST_F(RecentMenus, UpdateFollowsTheFolderAndAnEmptyFolderKeepsTheFirstCaption)
{
    start();
    expectEntries({QStringLiteral("(なし)")});
    shortcut(QStringLiteral("a.txt.lnk"), QStringLiteral("C:\\docs"));
    shortcut(QStringLiteral("b.txt.lnk"), QStringLiteral("C:\\docs"));
    expectEntries({QStringLiteral("(なし)")});   // not followed by itself

    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuPopUpMenuListView"), QStringLiteral("更新"));
    form.PopupMenu(form.mnuPopUpMenuListView);
    expectEntries({QStringLiteral("a.txt"), QStringLiteral("b.txt")});

    QFile::remove(QString::fromStdString(drives.native(Recent + QStringLiteral("a.txt.lnk"))));
    QFile::remove(QString::fromStdString(drives.native(Recent + QStringLiteral("b.txt.lnk"))));
    popups.expectPopup(QStringLiteral("mnupopup2"), QStringLiteral("更新"));
    form.PopupMenu(form.mnupopup2);
    expectEntries({QStringLiteral("a.txt")});

    // That entry's shortcut is gone: the "?" answer and its advice.
    dialogs
        .expectMsgBox(QStringLiteral("[最近使ったファイル]　の下の [更新] を行ってみて下さい。\r\r"
                                     "それでもこのメッセイジが出る場合には、原因不明のエラーです．"),
                      ui::vbOK)
        .withStyle(ui::vbCritical);
    popups.expectPopup(QStringLiteral("mnupopup2"), QStringLiteral("a.txt"));
    form.PopupMenu(form.mnupopup2);
    EXPECT_TRUE(starter.calls.empty());
}

TEST_F(RecentMenus, AnEntryWhoseDocumentIsGoneSaysSo)
{
    shortcut(QStringLiteral("gone.txt.lnk"), QStringLiteral("C:\\My Docs"));
    start();
    expectEntries({QStringLiteral("gone.txt")});
    dialogs.expectMsgBox(QStringLiteral("リンク元のファイルが削除されています。"), ui::vbOK)
        .withStyle(ui::vbCritical)
        .withTitle(QStringLiteral("[リンク先ファイル名: C:\\My Docs\\gone.txt ]"));
    form.mnuUsedFilesList2.Click(0);
    EXPECT_TRUE(starter.calls.empty());
}

TEST_F(RecentMenus, AShortcutDoubleClickedInTheFileListOpensItsDocument)
{
    drives.build({QStringLiteral("C:\\My Docs\\a b.txt=x")});
    shortcut(QStringLiteral("a b.txt.lnk"), QStringLiteral("C:\\My Docs"));
    shortcut(QStringLiteral("missing.txt.lnk"), QStringLiteral("C:\\My Docs"));
    start();
    list(child(child(driveNode(u'C'), QStringLiteral("WINDOWS")), QStringLiteral("Recent")));
    form.ListView1.setSelectedItem(row(QStringLiteral("a b.txt.lnk")));
    form.ListView1.DblClick();
    ASSERT_EQ(starter.calls.size(), 2u);
    EXPECT_EQ(starter.calls[1].program, QStringLiteral("C:\\My Docs\\a b.txt"));

    // From the list, a missing document has the list's own wording.
    dialogs.expectMsgBox(QStringLiteral("リンクファイル名が正しく読み込めませんでした．"), ui::vbOK)
        .withTitle(QStringLiteral("[リンク先ファイル名: C:\\My Docs\\missing.txt ]"));
    form.ListView1.setSelectedItem(row(QStringLiteral("missing.txt.lnk")));
    form.ListView1.DblClick();
}

}  // namespace

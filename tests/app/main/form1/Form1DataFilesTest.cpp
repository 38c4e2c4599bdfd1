// Each of the program's data files holding bytes that are not UTF-8, met
// where the running program reads it: the file's own broken-file message,
// the original bytes kept, and the program going on as after any broken file.
#include "MainWindowFixture.h"

#include "app/launcher/logic/LauncherList.h"
#include "app/launcher/windows/RancherForm.h"
#include "app/main/logic/SettingsLayout.h"
#include "app/tools/backup/BackUpConditionFile.h"
#include "app/tools/backup/BackUpForm.h"
#include "app/tools/search/Form6.h"
#include "app/tools/search/SarchForm.h"
#include "app/tools/search/SearchResultFile.h"

#include <functional>

namespace {

// "テスト" in Shift-JIS: no UTF-8 reader takes these bytes.
const std::string ShiftJis = "\x83\x65\x83\x58\x83\x67";
const QString Marker = QStringLiteral("MARK");

class DataFiles;

struct DataFileCase {
    const char* name;
    QString file;
    // Writes the file through the program's own writer, with the marker in
    // one value.
    std::function<void()> write;
    // Opens the window that reads the file, expecting its message.
    std::function<void(DataFiles&)> open;
    // Where the original bytes stay: NAME.broken, or the file itself where
    // the window lists the other files and leaves it be.
    QString keptAs;
    // What the program does next, as after any broken file of its kind.
    std::function<void(DataFiles&)> goesOn;
};

void PrintTo(const DataFileCase& c, std::ostream* os) { *os << c.name; }

class DataFiles : public MainWindowTest, public ::testing::WithParamInterface<DataFileCase> {
public:
    using MainWindowTest::dialogs;
    using MainWindowTest::drives;
    using MainWindowTest::ends;
    using MainWindowTest::form;
    using MainWindowTest::start;
    using MainWindowTest::state;
};

const QString SearchResult = QStringLiteral("C:\\tavo\\found.SRF");
const SearchResultRow GoodRow{QStringLiteral("a.txt"), QStringLiteral("C:\\docs"), QStringLiteral("5"),
                              QStringLiteral("2026/12/17 07:30:00"), QStringLiteral("txt")};

const DataFileCase cases[] = {
    {"Settings", QStringLiteral("C:\\tavo\\tavo.ini"),
     [] {
         Settings s;
         s.Layout = layout::record(layout::designed());
         s.Form1Top = 2000;
         s.Form1Left = 1000;
         s.ListPattern = Marker + QStringLiteral("*.*");
         ASSERT_EQ(SettingsFile::save(QStringLiteral("C:\\tavo\\tavo.ini"), s), core::DataFileStatus::Ok);
     },
     [](DataFiles& t) {
         t.dialogs
             .expectMsgBox(QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイルを\r"
                                          "C:\\tavo\\tavo.ini.broken\rに移しましたので，もう一度起動して下さい"),
                           ui::vbOK)
             .withStyle(ui::vbOKOnly);
         t.start();
         EXPECT_EQ(t.ends, 1);
         EXPECT_EQ(t.form.TreeView1.Nodes.Count(), 0);
     },
     QStringLiteral("C:\\tavo\\tavo.ini.broken"),
     [](DataFiles& t) {
         // The next start finds no file and opens with the start values.
         AppState again;
         Form1 next(again);
         expectSettingsMessageIfMissing(t.dialogs);
         next.Load();
         EXPECT_FALSE(next.SettingsBroken);
         EXPECT_GT(next.TreeView1.Nodes.Count(), 1);
         EXPECT_EQ(again.ListPattern, QStringLiteral("*.*"));
     }},

    {"LauncherList", QStringLiteral("C:\\tavo\\tavo.prg"),
     [] {
         const std::vector<LauncherEntry> entries = {
             {QStringLiteral("editor"), QString(), QStringLiteral("C:\\apps"), QStringLiteral("edit.exe"), QString()},
             {Marker, QString(), QStringLiteral("C:\\apps"), QStringLiteral("p.exe"), QString()}};
         ASSERT_EQ(launcherlist::write(QStringLiteral("C:\\tavo\\tavo.prg"), 1500, 3000, {}, entries),
                   launcherlist::SaveResult::Saved);
     },
     [](DataFiles& t) {
         t.start();
         t.form.Show();
         t.dialogs
             .expectMsgBox(QStringLiteral("アプリケーション登録用ファイルが壊れています．\r"
                                          "登録ファイルを tavo.prg.broken に移しましたので，登録し直して下さい"),
                           ui::vbOK)
             .withStyle(ui::vbOKOnly | ui::vbCritical);
         t.form.MyRancher_MouseDown(0, 0, 0, 0);
         t.form.MyRancher_MouseUp(0, 0, 0, 0);
         EXPECT_FALSE(t.form.RancherForm.IsLoaded());
         EXPECT_FALSE(t.state.LauncherResident);
     },
     QStringLiteral("C:\\tavo\\tavo.prg.broken"),
     [](DataFiles& t) {
         // The main window stays; the launcher opens again, empty.
         EXPECT_EQ(t.ends, 0);
         EXPECT_TRUE(t.form.isShown());
         t.form.MyRancher_MouseDown(0, 0, 0, 0);
         t.form.MyRancher_MouseUp(0, 0, 0, 0);
         EXPECT_TRUE(t.form.RancherForm.isShown());
         EXPECT_EQ(t.form.RancherForm.entryCount(), 0);
     }},

    {"SearchResults", SearchResult,
     [] {
         SearchResultFile file;
         file.conditions.pattern = QStringLiteral("txt");
         file.conditions.place = QStringLiteral("C:\\docs");
         SearchResultRow row = GoodRow;
         row.name = Marker + QStringLiteral(".txt");
         file.rows = {GoodRow, row};
         ASSERT_EQ(writeSearchResultFile(SearchResult, file), core::DataFileStatus::Ok);
         // A second result file that reads well.
         file.rows = {GoodRow};
         ASSERT_EQ(writeSearchResultFile(QStringLiteral("C:\\tavo\\good.SRF"), file), core::DataFileStatus::Ok);
     },
     [](DataFiles& t) {
         t.start();
         t.form.Prece_MouseDown(0, 0, 0, 0);
         t.form.Prece_MouseUp(0, 0, 0, 0);
         SarchForm& search = t.form.searchWindow();
         t.dialogs
             .expectMsgBox(QStringLiteral("結果保存用ファイル(found.SRF)が壊れています.\rこのファイルは一覧に表示しません．"),
                           ui::vbOK)
             .withIcon(ui::vbCritical);
         t.dialogs.expectModal(QStringLiteral("Form6"), [&search](ui::ModalWindow&) {
             // The other result file is listed and loads.
             ASSERT_EQ(search.Form6.ListView1.ListItems.Count(), 1);
             EXPECT_EQ(search.Form6.ListView1.ListItems(1).Text(), QStringLiteral("good.SRF"));
             search.Form6.ListView1.setSelectedItem(search.Form6.ListView1.ListItems(1));
             search.Form6.Command1_Click();
         });
         search.Command5_Click();
     },
     SearchResult,
     [](DataFiles& t) {
         SarchForm& search = t.form.searchWindow();
         EXPECT_TRUE(search.isShown());
         EXPECT_EQ(search.resultRows(), QList<SearchResultRow>{GoodRow});
         EXPECT_EQ(t.ends, 0);
     }},

    {"BackupSlot", QStringLiteral("C:\\tavo\\BACKUP1.TBK"),
     [] {
         BackUpCondition condition;
         condition.destination = QStringLiteral("D:\\") + Marker;
         condition.rows = {{QStringLiteral("C:\\docs"), BackUpFolderKind}};
         ASSERT_EQ(writeBackUpCondition(QStringLiteral("C:\\tavo\\BACKUP1.TBK"), condition), core::DataFileStatus::Ok);
     },
     [](DataFiles& t) {
         t.start();
         t.dialogs
             .expectMsgBox(QStringLiteral("保存ファイルへの読み込みに失敗しました\rファイルが壊れています．\r"
                                          "C:\\tavo\\BACKUP1.TBK.broken に移しました．"),
                           ui::vbOK)
             .withIcon(ui::vbCritical);
         t.form.BackUp_MouseDown(0, 0, 0, 0);
         t.form.BackUp_MouseUp(0, 0, 0, 0);
         // Nothing of the file reaches the window.
         EXPECT_TRUE(t.form.backUpWindow().Text1.Text().isEmpty());
         EXPECT_TRUE(t.form.backUpWindow().condition().rows.isEmpty());
     },
     QStringLiteral("C:\\tavo\\BACKUP1.TBK.broken"),
     [](DataFiles& t) {
         // The window stays open, and the slot saves afresh.
         BackUpForm& backUp = t.form.backUpWindow();
         EXPECT_TRUE(backUp.isShown());
         backUp.Text1.setText(QStringLiteral("D:\\dest"));
         t.dialogs.expectMsgBox(QStringLiteral("ファイル1を保存しますか？"), ui::vbYes);
         backUp.Command8_Click();
         EXPECT_EQ(readBackUpCondition(QStringLiteral("C:\\tavo\\BACKUP1.TBK")).status, BackUpConditionRead::Ok);
         EXPECT_EQ(t.ends, 0);
     }},
};

TEST_P(DataFiles, NotUtf8IsABrokenFileWhoseBytesAreKept)
{
    const DataFileCase& c = GetParam();
    placeWindowsDirectory(u'C');
    drives.build({QStringLiteral("C:\\docs\\a.txt=hello")});
    c.write();
    std::string bytes = *drives.read(c.file);
    const size_t at = bytes.find(Marker.toStdString());
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, size_t(Marker.size()), ShiftJis);
    drives.write(c.file, bytes);

    c.open(*this);

    EXPECT_EQ(drives.read(c.keptAs), bytes);
    if (c.keptAs != c.file) {
        EXPECT_FALSE(drives.exists(c.file));
    }
    c.goesOn(*this);
    EXPECT_EQ(dialogs.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, DataFiles, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

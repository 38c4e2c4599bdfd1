/*
 * Fills a list from the first three values of each result file and, when a row is opened, reads
 * that file again in full before handing its conditions and rows to the search window. The listing
 * looks at no more than those values, so a file can appear in the list and still be refused on
 * opening, when its numbers and rows are checked. No file data is kept between the two steps: the
 * name in the row's first column is what leads back to the disk.
 */
#include "app/tools/search/Form6.h"

#include "app/tools/search/SarchForm.h"
#include "app/tools/search/SearchResultFile.h"

#include "app/shared/windows/Artwork.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"

namespace {

constexpr int ResultFileListImage = 8;

QString brokenFileMessage(const QString& name)
{
    return QStringLiteral("結果保存用ファイル(") + name + QStringLiteral(")が壊れています.");
}

}  // namespace

// The search window owns this form as a member, so the reference held here stays valid for the
// form's whole life.
Form6::Form6(SarchForm& search) : ui::Form(QStringLiteral("Form6")), search(search)
{
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    ListView1.DblClick.connect([this] { ListView1_DblClick(); });
}

void Form6::design()
{
    setCaption(QStringLiteral("検索結果　読み込みファイル選択"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    Move(1200, 1200, 7200, 3900);
    ListView1.Move(120, 120, 6840, 2700);
    ListView1.setView(ui::lvwReport);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ファイル名"), 1500);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("検索対象ファイル"), 1500);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("検索ディレクトリ"), 2100);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("含まれる文字列"), 1600);
    Command1.Move(1500, 2940, 1800, 420);
    Command2.Move(3900, 2940, 1800, 420);
    ImageList1.setImageSize(16, 16);
    ImageList1.Add(Artwork::listImage(ResultFileListImage));
    ListView1.setSmallIcons(&ImageList1);
}

void Form6::Form_Load()
{
    // Hidden and system files are not listed, as the folder listing of the
    // result files leaves them out.
    const QString folder = core::programFolder();
    const std::vector<core::FindData> files = core::listFolder(folder + QStringLiteral("\\*.SRF"), core::FindEnumeration::All);
    for (const core::FindData& entry : files) {
        // The folder bit is tested too, because a folder may also have a name that ends in ".SRF".
        if ((entry.attributes & (core::AttrDirectory | core::AttrHidden | core::AttrSystem)) != 0)
            continue;
        const QString name = QString::fromStdString(entry.name);
        const std::optional<SearchConditions> header = readSearchResultHeader(folder + u'\\' + name);
        if (!header) {
            // The file stays where it is for the user to repair; the others
            // are still listed.
            ui::MsgBox(brokenFileMessage(name) + QStringLiteral("\rこのファイルは一覧に表示しません．"), ui::vbCritical);
            continue;
        }
        // The row's text has to stay the bare file name: Command1_Click joins it to the program
        // folder to find the file again.
        ui::ListItem row = ListView1.ListItems.Add(0, QString(), name, 0, 1);
        row.setSubItem(1, header->pattern);
        row.setSubItem(2, header->place);
        row.setSubItem(3, header->words);
    }
}

void Form6::Command1_Click()
{
    const ui::ListItem row = ListView1.SelectedItem();
    // With no row selected nothing is read, and the chooser stays open.
    if (!row)
        return;
    const std::optional<SearchResultFile> file = readSearchResultFile(core::programFolder() + u'\\' + row.Text());
    if (!file) {
        // Nothing of a file that breaks off or lies about its rows reaches
        // the search window.
        ui::MsgBox(brokenFileMessage(row.Text()), ui::vbCritical);
        return;
    }
    search.objSarchFileName.setText(file->conditions.pattern);
    search.Text1.setText(file->conditions.place);
    search.IncludeWords.setText(file->conditions.words);
    search.UpLowWord.setValue(file->conditions.matchCase);
    search.Check1.setValue(file->conditions.subFolders);
    // Loaded rows replace the list whatever the search window's refresh or add option says; that
    // option is read only when a search starts.
    search.ListView1.ListItems.Clear();
    for (const SearchResultRow& r : file->rows)
        search.addResultRow(r);
    Unload();
}

void Form6::Command2_Click() { Unload(); }

// Works on the selected row rather than the clicked spot, so without a selection a double click
// does nothing.
void Form6::ListView1_DblClick() { Command1_Click(); }

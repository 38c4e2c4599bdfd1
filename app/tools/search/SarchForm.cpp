/*
 * Runs a search from the values in the window's boxes and lets the user open, drag, save or reload
 * the rows it brings. search() hands a request to the walk, which works from this thread and
 * reports back through WindowObserver; that shows the current folder, runs waiting events and adds
 * rows. The list is the one store of results: saving reads the rows back out of its columns, and
 * both the walk and Form6 fill it through addResultRow. Since events run during a search, the
 * operation guard has to be held for as long as the walk lasts.
 */
#include "app/tools/search/SarchForm.h"
#include "app/state/Logging.h"

#include "app/tools/search/LibraryWordCheck.h"
#include "app/tools/search/SearchOpen.h"
#include "app/tools/search/SearchResultFile.h"

#include "app/fileops/windows/Form4.h"
#include "app/shared/windows/Artwork.h"
#include "app/state/OperationGuard.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/UiError.h"

#include <QStringList>

#include <utility>

namespace {

// The list's small icon of every found file.
constexpr int FoundFileIcon = 1;
// An icon of the program's list pictures that stands for a plain file.
constexpr int PlainFileListImage = 16;

// The search's side of the progress window and the event loop. It is the
// running operation the window's cancel button reaches: the search's cancel
// request is its own.
class WindowObserver : public SearchObserver, public fileops::Cancellable {
public:
    // attach() hands back whatever was attached before, and the destructor attaches it again, so
    // the progress window never keeps a pointer to an observer that has gone.
    WindowObserver(Form4& progress, SarchForm& window)
        : progress(progress), window(window), attachedBefore(progress.attach(this))
    {
    }
    ~WindowObserver() override { progress.attach(attachedBefore); }
    // A copy would put the earlier operation back when it is destroyed, while the original may
    // still be in use.
    WindowObserver(const WindowObserver&) = delete;
    WindowObserver& operator=(const WindowObserver&) = delete;
    void searchingFolder(const QString& folder) override
    {
        // The event loop has to run after the caption is set, or the new folder name would not be
        // painted while the walk keeps this thread.
        progress.FileCpMvName.setCaption(folder + QStringLiteral("　を検索中！！"));
        ui::DoEvents();
    }
    void yield() override { ui::DoEvents(); }
    // Reading the request also clears it, so the walk must stop at the first true it gets; a
    // second call would answer false.
    bool cancelRequested() override { return std::exchange(CancelRequested, false); }
    void found(const SearchResultRow& row) override { window.addResultRow(row); }

    // The search's threads test files meanwhile: a test gives up at its next
    // read once Yes has been answered.
    void cancelAsked() override {}
    // A No that follows an unread Yes does not take the Yes back.
    void cancelAnswered(bool cancel) override { CancelRequested = CancelRequested || cancel; }

private:
    Form4& progress;
    SarchForm& window;
    fileops::Cancellable* attachedBefore;
    bool CancelRequested = false;
};

const QString SaveFailedMessage = QStringLiteral("保存ファイルへの書き込みに失敗しました");

}  // namespace

SarchForm::SarchForm(AppState& state, MainWindowPort& main, ::Form4& progress)
    : ui::Form(QStringLiteral("SarchForm")),
      wordCheck(libraryWordCheck),
      state(state),
      main(main),
      progress(progress),
      resultDrag(state, ListView1, DragSource::Search, [](const ui::ListItem& item) {
          // Column 0 is the name and sub-item 1 the folder, as addResultRow fills them. ListView1
          // is declared before resultDrag, so it is already built when it is passed here.
          DraggedRow dragged;
          dragged.name = item.Text();
          dragged.folder = item.SubItems(1);
          return dragged;
      })
{
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    Command3.Click.connect([this] { Command3_Click(); });
    Command4.Click.connect([this] { Command4_Click(); });
    Command5.Click.connect([this] { Command5_Click(); });
    Command6.Click.connect([this] { Command6_Click(); });
    Command7.Click.connect([this] { Command7_Click(); });
    Drive1.Change.connect([this] { Drive1_Change(); });
    Dir1.Change.connect([this] { Dir1_Change(); });
    ListView1.ItemClick.connect([this](ui::ListItem item) { ListView1_ItemClick(item); });
    ListView1.MouseDown.connect([this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); });
    ListView1.MouseMove.connect([this](int b, int s, int x, int y) { ListView1_MouseMove(b, s, x, y); });
    ListView1.DblClick.connect([this] { ListView1_DblClick(); });
}

void SarchForm::design()
{
    setCaption(QStringLiteral("ファイルの検索"));
    Move(600, 600, 8400, 6900);
    Label1.Move(120, 150, 1800, 255);
    objSarchFileName.Move(1920, 120, 2700, 300);
    Frame1.Move(120, 540, 4500, 2820);
    Drive1.Move(120, 270, 4260, 300);
    Dir1.Move(120, 630, 4260, 1440);
    Label2.Move(120, 2160, 1500, 255);
    Text1.Move(120, 2420, 4260, 300);
    Frame2.Move(120, 3420, 4500, 1080);
    Label3.Move(120, 300, 1500, 255);
    IncludeWords.Move(1620, 270, 2760, 300);
    UpLowWord.Move(120, 660, 3000, 300);
    UpLowWord.setValue(1);
    Check1.Move(4800, 600, 3300, 300);
    Check1.setValue(1);
    RefleshOption.Move(4800, 1020, 3300, 300);
    // By default a new search clears the list first; search() asks this option and not AddOption.
    RefleshOption.setValue(true);
    AddOption.Move(4800, 1380, 3300, 300);
    Command1.Move(4800, 1860, 3300, 420);
    Command2.Move(4800, 2340, 3300, 420);
    Command3.Move(4800, 2820, 3300, 420);
    Command4.Move(4800, 3420, 1590, 420);
    Command5.Move(6510, 3420, 1590, 420);
    Frame3.Move(4800, 3900, 3300, 600);
    Frame3.setVisible(false);
    Text2.Move(120, 240, 1440, 300);
    Text2.setText(QStringLiteral("*.SRF"));
    Command6.Move(1620, 240, 780, 300);
    Command7.Move(2460, 240, 780, 300);
    ListView1.Move(120, 4620, 7980, 1800);
    ListView1.setView(ui::lvwReport);
    ListView1.setMultiSelect(true);
    // The date column fits "2026/12/17 08:02:25" in the CJK font.
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ファイル名"), 1700);
    // From here on the columns are sub-items 1 to 4. addResultRow, resultRows, the drag and the
    // double click address them by number, so a column inserted or moved here has to be followed
    // in all of them.
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("フォルダ名"), 1900);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("サイズ"), 1000, ui::lvwColumnRight);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("日付"), 2400);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("拡張子"), 800);
    ImageList1.setImageSize(16, 16);
    ImageList1.Add(Artwork::listImage(PlainFileListImage));
    ListView1.setSmallIcons(&ImageList1);
}

void SarchForm::Form_Load()
{
    main.setToolOverlay(ToolOverlay::Search, true);
    Drive1.setDrives(main.driveListEntries());
    try {
        Dir1.setPath(core::currentFolder().folder());
    } catch (const ui::UiError&) {
        // The current folder went away: the list starts empty.
        core::logPassedOver(toolsLog(), "SarchForm::Form_Load");
    }
    Drive1.setDrive(Dir1.Path());
    // A path of two characters is a bare drive: "C:" is shown as "C:\", while "C:\WORK" stays as
    // it is. runSearch takes the trailing backslash off again.
    Text1.setText(Dir1.Path().size() == 2 ? Dir1.Path() + u'\\' : Dir1.Path());
    state.Drag.disarmRows(DragSource::Search);
}

void SarchForm::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The window can be closed without its end button, so the overlay set in Form_Load and the
    // armed rows are cleared here and not just in Command2_Click.
    main.setToolOverlay(ToolOverlay::Search, false);
    state.Drag.disarmRows(DragSource::Search);
}

void SarchForm::Command1_Click()
{
    // The input gate keeps the user's clicks away while an operation runs;
    // this keeps a search from starting inside another one all the same.
    if (OperationGuard::busy(state))
        return;
    // The contained text may stay empty: the walk then makes no content test and lists files by
    // name alone.
    if (Text1.Text().isEmpty() || objSarchFileName.Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("検索場所と検索ファイル名を入力して下さい．"), ui::vbCritical);
        return;
    }
    search();
}

void SarchForm::search()
{
    // Locals are destroyed in reverse order, so the observer leaves the progress window first and
    // the guard ends last. Both still hold while the error message below is shown.
    const OperationGuard running(state);
    WindowObserver observer(progress, *this);
    // When rows are added instead, the earlier ones stay, and a file found again gets a second
    // row, as addResultRow does not look for duplicates.
    if (RefleshOption.Value())
        ListView1.ListItems.Clear();
    progress.Show();
    progress.FileCpMvName.setCaption(QStringLiteral("検索中です！！"));
    progress.setCaption(QStringLiteral("ディレクトリ構造の検索"));
    // Gives the progress window a chance to paint before the walk takes over this thread.
    ui::DoEvents();

    const SearchRequest request{Text1.Text(), objSarchFileName.Text(), IncludeWords.Text(), UpLowWord.Value() != 0,
                                Check1.Value() != 0};
    // Rows reach the list while this call runs, so those found before a cancel or a content error
    // stay there.
    const SearchOutcome outcome = runSearch(request, observer, wordCheck, [] { return ui::clock().nowMs(); });
    progress.Unload();
    // A cancelled search ends without a message. The error shown is the content test's negative
    // answer, for example -2 when the test could not be made at all.
    if (outcome.kind == SearchOutcome::ContentError)
        ui::MsgBox(QStringLiteral("文字列検索でエラーが発生しました．Err:") + QString::number(outcome.error), ui::vbCritical);
}

void SarchForm::Command2_Click()
{
    state.Drag.disarmRows(DragSource::Search);
    Unload();
}

void SarchForm::Command3_Click()
{
    const QStringList lines = {
        QStringLiteral("検索対象ファイル："),
        QStringLiteral("必ず指定します．検索するファイルの種類を指定します．"),
        QString(),
        QStringLiteral("検索場所："),
        QStringLiteral("必ず指定します．検索を始めるドライブとディレクトリを指定します．"),
        QStringLiteral("<選択された場所> に現在のディレクトリ名が表示されています．"),
        QString(),
        QStringLiteral("含まれる文字列："),
        QStringLiteral("もし，ファイルの中身を調べたい時に指定します．ここに文字を指定すると"),
        QStringLiteral("検索対象ファイルを全て開いて中身をチェックしに行きます．"),
        QStringLiteral("ファイルのみの検索時はここは何も入力しない状態でなければなりません　"),
        QString(),
        QStringLiteral("ｻﾌﾞﾃﾞｨﾚｸﾄﾘも検索："),
        QStringLiteral("ここが選択されていると，検索場所で指定したフォルダ配下を "),
        QStringLiteral("全て検索に行きます．"),
    };
    ui::MsgBox(lines.join(u'\r'), ui::vbOKOnly);
}

void SarchForm::Command4_Click()
{
    // The text is a pattern to type over: saved as it stands, its "*" makes searchResultFileName
    // refuse it.
    Text2.setText(QStringLiteral("*.SRF"));
    Frame3.setVisible(true);
    Frame3.ZOrder(0);
}

void SarchForm::Command7_Click() { Frame3.setVisible(false); }

void SarchForm::Command6_Click()
{
    // Kept because the box is about to show the writing notice; a failed save puts this text back.
    const QString typed = Text2.Text();
    const std::optional<QString> name = searchResultFileName(typed);
    if (!name) {
        // A wildcard, a separator or another character no file name can
        // hold: nothing is written, and the user may type another name.
        ui::MsgBox(SaveFailedMessage + QStringLiteral("\rファイル名に使えない文字があります．"), ui::vbCritical);
        return;
    }
    const QString path = core::programFolder() + u'\\' + *name;
    const std::optional<core::FindData> existing = core::fileInfo(path);
    // An existing file of zero length has no content to lose and is replaced without asking.
    if (existing && existing->size > 0
        && ui::MsgBox(QStringLiteral("同名のファイルが存在します\r上書きしてもよろしいですか"), ui::vbOKCancel | ui::vbCritical)
               == ui::vbCancel) {
        Text2.setText(QStringLiteral("*.SRF"));
        return;
    }
    // Writing happens on this thread, so the notice is painted by the event loop call before it
    // starts. After a successful save it stays in the hidden panel until Command4_Click sets the
    // text anew.
    Text2.setText(QStringLiteral("***  書き込み中　***"));
    ui::DoEvents();

    SearchResultFile file;
    // The conditions are those in the boxes at the time of saving; the rows carry no record of the
    // search that found them. A ticked box is stored as 1.
    file.conditions = {objSarchFileName.Text(), Text1.Text(), IncludeWords.Text(), UpLowWord.Value() != 0 ? 1 : 0,
                       Check1.Value() != 0 ? 1 : 0};
    file.rows = resultRows();
    const core::DataFileStatus status = writeSearchResultFile(path, file);
    if (status != core::DataFileStatus::Ok) {
        // The old file stays as it was; the panel stays open for another try.
        const QString why = status == core::DataFileStatus::ValueRefused
                                ? QStringLiteral("\rダブルクォーテーションと改行は保存できません．")
                                : QString();
        ui::MsgBox(SaveFailedMessage + why, ui::vbCritical);
        Text2.setText(typed);
        return;
    }
    Frame3.setVisible(false);
}

void SarchForm::Command5_Click()
{
    // Modal, so the user cannot change this window's boxes and list while the chooser is open to
    // replace them.
    Form6.Show(ui::vbModal);
}

void SarchForm::Drive1_Change()
{
    try {
        // Keeps the letter and colon, dropping whatever the drive entry shows after them. Text1 is
        // not set here; it follows through Dir1_Change.
        Dir1.setPath(Drive1.Drive().left(2));
    } catch (const ui::UiError&) {
        // A drive without a disk: the folder list stays where it was.
        core::logPassedOver(toolsLog(), "SarchForm::Drive1_Change");
    }
}

void SarchForm::Dir1_Change()
{
    const QString path = Dir1.Path();
    Text1.setText(path.size() == 2 ? path + u'\\' : path);
}

void SarchForm::ListView1_ItemClick(ui::ListItem Item)
{
    // A click that gives no row, or a row without a name, arms nothing.
    if (!Item || Item.Text().isEmpty())
        return;
    ListView1.setDragIcon(main.dragIcon(DragIconKind::Copy));
    state.Drag.armRows(DragSource::Search);
}

void SarchForm::ListView1_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift;
    resultDrag.pressed(X, Y);
}

void SarchForm::ListView1_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    resultDrag.moved(Button, X, Y);
}

void SarchForm::ListView1_DblClick()
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row)
        return;
    const QString name = row.Text();
    const QString folder = row.SubItems(1);
    // The folder has no trailing backslash, even for a drive root, so "C:" and "A.TXT" give
    // "C:\A.TXT".
    const QString path = folder + u'\\' + name;
    core::ProgramStarter& starter = core::programStarter();
    switch (decideSearchOpen(name)) {
    case SearchOpenKind::TextEditor:
        starter.openDocument(path, folder, core::WindowNormalFocus);
        break;
    case SearchOpenKind::Program:
        starter.start(path, {}, folder, core::WindowNormalFocus);
        break;
    case SearchOpenKind::Help:
        main.openHelpFile(path);
        break;
    case SearchOpenKind::Associated: {
        const core::FoundProgram found = starter.findExecutable(path);
        // As with the Windows call FindExecutable, codes up to 32 mean that no program was found;
        // the double click then does nothing. Otherwise the found file is passed as the program's
        // one argument.
        if (found.code > 32)
            starter.start(found.program, {path}, folder, core::WindowNormalFocus);
        break;
    }
    }
}

QList<SearchResultRow> SarchForm::resultRows() const
{
    QList<SearchResultRow> rows;
    // List items are counted from 1. An empty list gives no rows, which saves as a file with a row
    // count of 0.
    for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
        const ui::ListItem item = ListView1.ListItems(i);
        // The values must stand in SearchResultRow's field order: name, folder, size, date,
        // extension.
        rows.append({item.Text(), item.SubItems(1), item.SubItems(2), item.SubItems(3), item.SubItems(4)});
    }
    return rows;
}

void SarchForm::addResultRow(const SearchResultRow& row)
{
    ui::ListItem item = ListView1.ListItems.Add(0, QString(), row.name, 0, FoundFileIcon);
    item.setSubItem(1, row.folder);
    item.setSubItem(2, row.size);
    item.setSubItem(3, row.date);
    item.setSubItem(4, row.extension);
}

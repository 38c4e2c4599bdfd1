#pragma once
// The trash window: lists the trash folder of every drive, sorts the list,
// lets a row be dragged back into the main window (whose drops move it out
// of the trash and call TrashRowRestored), and empties one drive's trash or
// every drive's. It reaches the main window only through MainWindowPort.
#include "app/fileops/trashemptying/TrashEmptying.h"
#include "app/fileops/trashemptying/TrashRows.h"

#include "app/shared/windows/MainWindowPort.h"
#include "app/shared/windows/RowDragOut.h"
#include "app/state/AppState.h"

#include "platform/ui/ColumnHeader.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QHash>
#include <QList>

class Form4;

class TrashForm : public ui::Form {
public:
    TrashForm(AppState& state, MainWindowPort& main, ::Form4& progress);
    ~TrashForm() override;

    ui::PictureBox Picture1{this, "Picture1"};
    ui::ListView ListView1{&Picture1, "ListView1"};
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::PictureBox Picture2{this, "Picture2"};
    ui::ComboBox Combo1{&Picture2, "Combo1", ui::vbComboDropdownList};
    ui::CommandButton Command2{&Picture2, "Command2", QStringLiteral("ゴ  ミ  箱  空  に")};
    ui::CommandButton Command1{&Picture2, "Command1", QStringLiteral("終　　　　　　了")};

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Command1_Click();
    void Command2_Click();
    void ListView1_ColumnClick(ui::ColumnHeader ColumnHeader);
    void ListView1_ItemClick(ui::ListItem Item);
    void ListView1_MouseDown(int Button, int Shift, int X, int Y);
    void ListView1_MouseMove(int Button, int Shift, int X, int Y);

    // The listed rows, top to bottom.
    QList<trash::TrashRow> rows() const;
    // Takes the row of that entry (drive text, name) off the list.
    void removeRow(const QString& driveText, const QString& name);

protected:
    void design() override;

private:
    void fillList();
    void addDriveChoice(const QString& text);
    // Entries whose rows are to leave the list: name, and the bits of
    // their drives (driveBit).
    using GoneEntries = QHash<QString, uint32_t>;
    // Takes the rows of these entries off the list.
    void dropRows(const GoneEntries& entries);
    // After an emptying: the trees' trash nodes of the drive (every drive
    // when empty) lose their children; after a failure they are read again
    // from disk in place; after a cancel every trash node is read again.
    void updateTrashNodes(const QString& drive, trash::EmptyingOutcome::Kind kind);

    AppState& state;
    MainWindowPort& main;
    ::Form4& progress;
    RowDragOut rowDrag;
};

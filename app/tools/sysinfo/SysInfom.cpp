#include "app/tools/sysinfo/SysInfom.h"

#include "app/tools/sysinfo/SysInfoTexts.h"

#include "app/shared/windows/Artwork.h"

#include "platform/core/SystemQueries.h"
#include "platform/ui/Color.h"
#include "platform/ui/ColumnHeader.h"
#include "platform/ui/DriveWait.h"

SystemQuerySource SystemQuerySource::system()
{
    SystemQuerySource s;
    s.osVersionText = GetOSVersionText;
    s.osPlatformName = GetOSPlatformName;
    s.processorType = GetProcessorType;
    s.windowsDir = GetWindowsDir;
    s.totalPhysMemory = GetTotalPhysMemory;
    s.memoryLoad = GetMemoryLoad;
    s.diskSpace = [](QChar letter) { return core::diskSpace(letter); };
    return s;
}

SysInfom::SysInfom(MainWindowPort& main) : ui::Form(QStringLiteral("SysInfom")), main(main)
{
    Command1.Click.connect([this] { Command1_Click(); });
}

void SysInfom::design()
{
    setCaption(QStringLiteral(" システム情報"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    setBackColor(ui::rgb(255, 255, 192));
    MoveClient(1845, 1815, 7965, 4200);

    Picture1.Move(90, 60, 7695, 1875);
    const ui::Color green = ui::rgb(0, 255, 0);
    const ui::Color yellow = ui::rgb(255, 255, 0);
    const struct {
        ui::Label& label;
        int left, top, width, height;
        ui::Color text;
    } labels[] = {
        {Label3, 360, 240, 3135, 375, green},   {Label5, 360, 720, 3135, 375, green},
        {Label6, 360, 1200, 3135, 375, green},  {Label1, 3810, 240, 3585, 375, yellow},
        {Label2, 3810, 720, 3585, 405, yellow}, {Label4, 3810, 1200, 3585, 375, yellow},
    };
    for (const auto& l : labels) {
        l.label.Move(l.left, l.top, l.width, l.height);
        l.label.setBorderStyle(ui::vbFixedSingleBorder);
        l.label.setBackColor(ui::rgb(128, 128, 128));
        l.label.setForeColor(l.text);
        l.label.setFont(QStringLiteral("ＭＳ ゴシック"), 9.75, true);
    }
    // The Windows directory is a path of any length.
    Label4.setPathEllipsis(true);

    // The table is four rows high and its columns leave room for a scroll
    // bar, in the faces the program has (taller than the designs' own): the
    // first four drives show whole, and more scroll up and down, never
    // sideways.
    Picture2.Move(90, 2040, 7755, 1650);
    ListView1.Move(60, 30, 7605, 1530);
    ListView1.setView(ui::lvwReport);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ドライブ名"), 1830);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("全容量(MB)"), 1755, ui::lvwColumnRight);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("使用容量(MB)"), 1755, ui::lvwColumnRight);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("空き容量(MB)"), 1755, ui::lvwColumnRight);
    ImageList1.Add(Artwork::listImage(17));
    ListView1.setSmallIcons(&ImageList1);

    Command1.Move(3030, 3765, 1575, 405);
}

void SysInfom::Form_Load()
{
    Label1.setCaption(sysinfo::osVersionLabel(queries.osVersionText()));
    Label2.setCaption(sysinfo::platformLabel(queries.osPlatformName()));
    Label3.setCaption(sysinfo::processorLabel(queries.processorType()));
    Label4.setCaption(sysinfo::windowsDirLabel(queries.windowsDir()));
    Label5.setCaption(sysinfo::memoryLabel(queries.totalPhysMemory()));
    Label6.setCaption(sysinfo::memoryLoadLabel(queries.memoryLoad()));
    const QStringList drives = main.driveListEntries();
    // Every drive on its own lane, all at once: a drive that does not answer
    // shows as one without a disk.
    const auto spaces = ui::askDrivesAndWait<std::optional<core::DiskSpace>>(
        drives,
        [diskSpace = queries.diskSpace](const QString& drive, core::LaneQuery&) { return diskSpace(drive.at(0)); });
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const sysinfo::DriveRow r = sysinfo::driveRow(drives[i], spaces[size_t(i)].value_or(std::nullopt));
        ui::ListItem row = ListView1.ListItems.Add(0, QString(), r.name, 0, 1);
        row.setSubItem(1, r.total);
        row.setSubItem(2, r.used);
        row.setSubItem(3, r.free);
    }
}

void SysInfom::Form_Paint()
{
    // Set only when it changed: a new caption repaints the window, and an
    // unconditional one would paint for ever.
    const QString text = sysinfo::memoryLoadLabel(queries.memoryLoad());
    if (Label6.Caption() != text)
        Label6.setCaption(text);
}

void SysInfom::Command1_Click() { Unload(); }

#pragma once
// The system-information window: the system's version and kind, the
// processor, the Windows directory, the memory and its load, and one row
// per drive of the main window's drive list with its space in megabytes.
// Shown modal; every show loads it afresh.
#include "app/shared/windows/MainWindowPort.h"

#include "platform/core/FileService.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// Where the window asks the system; tests put their own values here.
struct SystemQuerySource {
    std::function<QString()> osVersionText;
    std::function<QString()> osPlatformName;
    std::function<int32_t()> processorType;
    std::function<QString()> windowsDir;
    std::function<uint64_t()> totalPhysMemory;
    std::function<int32_t()> memoryLoad;
    // Space of a drive, by letter; nullopt when it cannot be asked (no disk).
    // Asked on the drive's lane (core::askDrive), never on the window's thread.
    std::function<std::optional<core::DiskSpace>(QChar)> diskSpace;

    static SystemQuerySource system();
};

class SysInfom : public ui::Form {
public:
    explicit SysInfom(MainWindowPort& main);

    ui::PictureBox Picture1{this, "Picture1"};
    ui::Label Label3{&Picture1, "Label3"};
    ui::Label Label5{&Picture1, "Label5"};
    ui::Label Label6{&Picture1, "Label6"};
    ui::Label Label1{&Picture1, "Label1"};
    ui::Label Label2{&Picture1, "Label2"};
    ui::Label Label4{&Picture1, "Label4"};
    ui::PictureBox Picture2{this, "Picture2"};
    ui::ListView ListView1{&Picture2, "ListView1"};
    ui::CommandButton Command1{this, "Command1", QStringLiteral("終了")};
    ui::ImageList ImageList1{this, "ImageList1"};

    void Form_Load() override;
    void Form_Paint() override;
    void Command1_Click();

    SystemQuerySource queries = SystemQuerySource::system();

protected:
    void design() override;

private:
    MainWindowPort& main;
};

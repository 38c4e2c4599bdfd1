#pragma once
// The split window: shown modal for one file of the file list. The user
// picks the piece size, sees how many disks it takes and goes on to the
// save dialog that names piece 1; the split itself is SplitToDisks.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"

#include <cstdint>

class FshelpLibrary;

class FileSeparateForm : public ui::Form {
public:
    // programFolder holds the restore program's template; empty for the
    // program folder of the running program.
    explicit FileSeparateForm(FshelpLibrary& library, QString programFolder = QString());

    ui::Label Label1{this, "Label1", QStringLiteral("分割ファイル名")};
    ui::Label SepatateFileNameBox{this, "SepatateFileNameBox"};
    ui::Label Label2{this, "Label2", QStringLiteral("分割ファイルサイズ")};
    ui::Label SeparateFileSize{this, "SeparateFileSize"};
    ui::OptionButton obj12MB{this, "obj12MB", QStringLiteral("1.2MB")};
    ui::OptionButton obj14MB{this, "obj14MB", QStringLiteral("1.4Mb")};
    ui::Label Label3{this, "Label3", QStringLiteral("この場合，フロッピーなら")};
    ui::Label MaISu{this, "MaISu"};
    ui::Label Label4{this, "Label4", QStringLiteral("枚必要です．")};
    ui::CommandButton SeparateNextStep{this, "SeparateNextStep", QStringLiteral("次に進む＞")};
    ui::CommandButton SeparateCancel{this, "SeparateCancel", QStringLiteral("中　　止")};

    int32_t SeparatePieceSize = 0;

    // What the caller hands over before the show: the file's folder ("C:\dir\")
    // and its length as the file service reports it.
    void setSource(const QString& folderPrefix, const QString& name, int64_t length);

    void Form_Load() override;
    void obj12MB_Click();
    void obj14MB_Click();
    void SeparateCancel_Click();
    void SeparateNextStep_Click();
    void SplitFileToDisks(const QString& T);

protected:
    void design() override;

private:
    void showDiskCount();

    FshelpLibrary& library_;
    QString programFolder_;
    QString folderPrefix_;
    int64_t length_ = 0;
};

#include "app/main/form1/Form1.h"

#include "app/fileops/windows/Form4.h"

#include "platform/core/FolderWalk.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/SoundPlayer.h"

int Form1::GetSubDirPath(fileops::OperationContext& ctx)
{
    Form4.Show();
    const QString caption = Form4.Caption();
    Form4.setCaption(QStringLiteral("配下ディレクトリ検索中!!"));
    ui::DoEvents();

    // The progress window names the folder in which a sub-folder was just
    // found, and stays responsive while a large tree is walked.
    core::FolderWalk walk(state.CurrentFolderPath);
    const auto found = [this](const QString& scannedFolder) {
        Form4.FileCpMvName.setCaption(scannedFolder);
        ui::DoEvents();
    };
    const int count = walk.list(state.CurrentFolderName, ctx.SubDirFull, ctx.SubDirRel, found);

    Form4.setCaption(caption);
    return count;
}

void Form1::SoundPlay(const QString& WavName)
{
    if (state.SoundOn)
        ui::sound().play(WavName);
}

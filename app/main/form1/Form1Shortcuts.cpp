// Shortcuts of the selected file: desktop entries on the desktop, in the
// start-up folder and in the program menu (directly or in a new group).
// A shortcut goes only where no entry of its name stands; nothing that was
// there before is moved, replaced or removed.
#include "app/main/form1/Form1.h"

#include "app/fileops/names/Shortcuts.h"

#include "platform/ui/DialogService.h"

namespace {

QString linkFailedText(const QString& name) { return name + QStringLiteral(" ：ﾘﾝｸﾌｧｲﾙが作成できませんでした．"); }

}  // namespace

void Form1::mnuLinkDestTop_Click() { LinkToSpecialFolder(names::DesktopFolder); }
void Form1::mnuLinkStartMenu_Click() { LinkToSpecialFolder(names::StartupFolder); }

void Form1::LinkToSpecialFolder(int folder)
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row || !row.Key().isEmpty())
        return;
    // The shortcut is written straight into its folder: a detour through the
    // program menu could only meet (and then remove) a shortcut the user had there.
    const std::string destination = names::specialFolderPath(folder);
    if (destination.empty()) {
        ui::MsgBox(QStringLiteral("設定ﾌｫﾙﾀﾞが見つかりません"), ui::vbOKOnly | ui::vbCritical);
        return;
    }
    const QString name = row.Text();
    if (!names::createShortcut(destination, names::shortcutName(name), listedFolderPrefix() + name,
                               folder == names::DesktopFolder))
        ui::MsgBox(linkFailedText(name), ui::vbOKOnly | ui::vbCritical, QStringLiteral("登録ﾘﾝｸﾌｧｲﾙ作成ｴﾗｰ"));
}

void Form1::mnuLinkProgFolder_Click()
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row || !row.Key().isEmpty())
        return;
    const QString group = ui::InputBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録するｸﾞﾙｰﾌﾟ名を入力して下さい"),
                                       QStringLiteral("ﾌﾟﾛｸﾞﾗﾑﾌｫﾙﾀﾞ作成"), QStringLiteral("新しいｸﾞﾙｰﾌﾟ"));
    if (group.isEmpty())
        return;
    // A group that cannot be made shows as the shortcut's failure below.
    names::createProgramGroup(group);
    shortcutInProgramMenu(group);
}

void Form1::mnuLinkProgNoFolder_Click()
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row || !row.Key().isEmpty())
        return;
    shortcutInProgramMenu(QString());
}

void Form1::shortcutInProgramMenu(const QString& group)
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row)
        return;
    const QString name = row.Text();
    if (!names::createShellLink(group, names::shortcutName(name), listedFolderPrefix() + name))
        ui::MsgBox(linkFailedText(name), ui::vbOKOnly | ui::vbCritical, QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ登録ﾘﾝｸﾌｧｲﾙ作成ｴﾗｰ"));
}

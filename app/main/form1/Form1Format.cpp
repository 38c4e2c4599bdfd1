// The format menu of a removable drive's node: starts the configured format
// program on the drive's folder and returns at once; the outcome is the
// program's own business.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/fileops/names/FormatCommand.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/DialogService.h"

#include <exception>

// The five media sizes are one command: the configured format program gets
// the drive alone and asks for the size and the rest itself.
void Form1::mnu144MB_Click() { formatRemovableDrive(); }
void Form1::mnu125MB_Click() { formatRemovableDrive(); }
void Form1::mnu128MB_Click() { formatRemovableDrive(); }
void Form1::mnu230MB_Click() { formatRemovableDrive(); }
void Form1::mnu650MB_Click() { formatRemovableDrive(); }

void Form1::formatRemovableDrive()
{
    const QString drive = state.CurrentNode.Text().left(2);
    int result = 0;
    try {
        if (drive.size() == 2 && drive.at(1) == u':') {
            if (const auto command = names::formatCommandFor(drive.at(0)))
                // Started from the program folder: a working folder on the
                // drive itself would keep it from being unmounted.
                result = core::programStarter().start(command->program, command->args, core::programFolder(),
                                                      core::WindowNormalFocus);
        }
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "the format command");  // told as a program that cannot run
        result = 0;
    }
    if (result <= 32)
        ui::MsgBox(QStringLiteral("フォーマットプログラムが実行できません") + u'\r'
                       + QStringLiteral("Format.com が存在するか確認して下さい。"),
                   ui::vbOKOnly | ui::vbCritical);
}

/*
 * Lays out the fixed notice window and passes its unload on to the callback given at construction.
 */
#include "app/fileops/windows/Form7.h"

#include "platform/ui/Color.h"

Form7::Form7(std::function<void()> endMode) : ui::Form(QStringLiteral("Form7")), endCapacityCheckMode(std::move(endMode))
{
}

void Form7::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Calling an empty std::function would throw, so a window built without a callback simply
    // unloads. cancel is left untouched: this handler never holds the unload back.
    if (endCapacityCheckMode)
        endCapacityCheckMode();
}

void Form7::design()
{
    setCaption(QStringLiteral("容量確認"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    MoveClient(1125, 1545, 5580, 1500);

    Picture1.Move(60, 90, 5385, 1275);
    Label1.Move(660, 420, 4155, 435);
    Label1.setAlignment(ui::vbCenter);
    Label1.setBorderStyle(ui::vbFixedSingleBorder);
    Label1.setForeColor(ui::rgb(0, 0, 255));
    Label1.setBackColor(ui::rgb(255, 255, 192));
    Label1.setFont(QStringLiteral("ＭＳ ゴシック"), 14.25, true);
}

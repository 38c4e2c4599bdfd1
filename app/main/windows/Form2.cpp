/*
 * Builds the borderless logo window: design() sets its look and a first size, which Form_Load
 * replaces.
 */
#include "app/main/windows/Form2.h"

#include "app/shared/windows/Artwork.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"

Form2::Form2() : ui::Form(QStringLiteral("Form2")) {}

void Form2::design()
{
    setCaption(QStringLiteral("Form2"));
    setBorderStyle(ui::vbBSNone);
    setShowInTaskbar(false);
    setMaxButton(false);
    setMinButton(false);
    setBackColor(ui::rgb(192, 192, 192));
    setPicture(Artwork::splashLogo());
    Move(0, 0, 6000, 2400);
}

void Form2::Form_Load()
{
    // 400 by 160 pixels, which is 6000 by 2400 twips at 15 twips a pixel.
    setWidth(400 * ui::Screen::TwipsPerPixelX());
    setHeight(160 * ui::Screen::TwipsPerPixelY());
}

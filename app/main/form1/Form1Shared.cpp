/*
 * Plays a sound file through the shared player while sound is on.
 */
#include "app/main/form1/Form1.h"

#include "platform/ui/SoundPlayer.h"

void Form1::SoundPlay(const QString& WavName)
{
    if (state.SoundOn)
        ui::sound().play(WavName);
}

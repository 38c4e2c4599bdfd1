/*
 * Checks that SoundPlay plays a file only while the sound option in the shared state is on at the
 * call.
 */
#include "MainWindowFixture.h"

namespace {

using Shared = MainWindowTest;

TEST_F(Shared, SoundPlaysOnlyWithTheSoundOptionOn)
{
    start();
    const QString cue = QStringLiteral("C:\\tavo\\kinou.wav");
    state.SoundOn = false;
    form.SoundPlay(cue);
    EXPECT_TRUE(sounds.played().isEmpty());

    state.SoundOn = true;
    form.SoundPlay(cue);
    EXPECT_EQ(sounds.played(), QStringList{cue});
}

}  // namespace

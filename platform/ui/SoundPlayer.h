#pragma once
// Sound cues: one channel, never blocking; a new sound stops the one
// playing. Silent when there is no audio device or the file cannot be
// played. The running program uses QtSoundPlayer; tests record.
#include <QString>

namespace ui {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a wave file named by a program path and returns at once.
    virtual void play(const QString& programPath) = 0;
    virtual void stop() = 0;
    // The system beep (MessageBeep): a short warning without a file.
    virtual void beep() = 0;
};

// The installed player (QtSoundPlayer until one is installed).
SoundPlayer& sound();
SoundPlayer* setSoundPlayer(SoundPlayer* player);

// Basic's Beep.
inline void Beep() { sound().beep(); }

}  // namespace ui

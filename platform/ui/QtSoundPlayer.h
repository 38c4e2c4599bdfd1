#pragma once
#include "SoundPlayer.h"

#include <memory>

class QSoundEffect;

namespace ui {

// QSoundEffect, one instance, so a new cue replaces the one playing.
class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(const QString& programPath) override;
    void beep() override;
    void stop() override;
    // Whether the last play() reached the audio device.
    bool lastPlayStarted() const { return started_; }
    // Whether a sound is loading or playing now.
    bool soundUnderWay() const;

private:
    std::unique_ptr<QSoundEffect> effect_;
    bool started_ = false;
};

}  // namespace ui

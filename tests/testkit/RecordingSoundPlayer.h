/*
 * Makes no sound: play requests are kept in call order, and stops and beeps are only counted, so a
 * test can compare them afterwards.
 */
#pragma once
// A sound player that records what the program asked to play.
#include "platform/ui/SoundPlayer.h"

#include <QStringList>

namespace testkit {

class RecordingSoundPlayer : public ui::SoundPlayer {
public:
    RecordingSoundPlayer();    // installs itself
    ~RecordingSoundPlayer() override;
    // Not copyable: the installed pointer is this object's address, and a copy's destructor would
    // reinstate previous_ a second time.
    RecordingSoundPlayer(const RecordingSoundPlayer&) = delete;
    RecordingSoundPlayer& operator=(const RecordingSoundPlayer&) = delete;

    void play(const QString& programPath) override { played_ << programPath; }
    void stop() override { ++stops_; }
    void beep() override { ++beeps_; }

    const QStringList& played() const { return played_; }
    int stops() const { return stops_; }
    int beeps() const { return beeps_; }

private:
    QStringList played_;
    int stops_ = 0;
    int beeps_ = 0;
    ui::SoundPlayer* previous_ = nullptr;
};

}  // namespace testkit

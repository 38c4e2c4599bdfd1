/*
 * Takes the sound player's place while the object lives, then reinstates the player it displaced.
 */
#include "tests/testkit/RecordingSoundPlayer.h"

namespace testkit {

RecordingSoundPlayer::RecordingSoundPlayer() { previous_ = ui::setSoundPlayer(this); }
RecordingSoundPlayer::~RecordingSoundPlayer() { ui::setSoundPlayer(previous_); }

}  // namespace testkit

/*
 * Plays one sound file at a time through a single QSoundEffect made on first use. sound() prefers
 * an installed player to the built-in one, and setSoundPlayer returns the previous pointer so that
 * a caller can put it back.
 */
#include "QtSoundPlayer.h"

#include "platform/core/ProgramPath.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace ui {

namespace {
SoundPlayer* gPlayer = nullptr;
}

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString& programPath)
{
    // Cleared first, so each early return below leaves lastPlayStarted() false. Those returns come
    // before stop(), so an earlier cue plays on.
    started_ = false;
    const auto native = core::toNative(programPath);
    if (!native)
        return;
    const QString file = QString::fromStdString(*native);
    if (!QFileInfo(file).isFile())
        return;
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(file));
    effect_->play();
    started_ = true;
}

bool QtSoundPlayer::soundUnderWay() const
{
    // The source loads asynchronously, so a cue still loading counts as under way.
    return effect_ && (effect_->isPlaying() || effect_->status() == QSoundEffect::Loading);
}

void QtSoundPlayer::beep() { QApplication::beep(); }

void QtSoundPlayer::stop()
{
    if (effect_)
        effect_->stop();
}

SoundPlayer& sound()
{
    // Never destroyed: the effect must not outlive the application object's teardown order.
    static auto* qtPlayer = new QtSoundPlayer;
    return gPlayer ? *gPlayer : *qtPlayer;
}

SoundPlayer* setSoundPlayer(SoundPlayer* player)
{
    SoundPlayer* previous = gPlayer;
    gPlayer = player;
    return previous;
}

}  // namespace ui

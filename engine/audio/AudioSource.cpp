/*
 * Holds what a source is playing, one main playback and a list of one-shots, and reports changes
 * to the world's AudioSystem. A playback is stored before started() is called, because the system
 * writes the device voice into it. In stop() the order is reversed: the system reads the playbacks
 * for its event and voices, so they are cleared afterwards. Without a system the state still
 * changes, but nothing advances it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

QUENCH_COMPONENT(AudioSource) {
  type.field("clip", &AudioSource::clip);
  type.field("volume", &AudioSource::volume).range(0, 1);
  type.field("pitch", &AudioSource::pitch).range(0.01f, 4);
  type.field("loop", &AudioSource::loop);
  type.field("mute", &AudioSource::mute);
  type.field("playOnAwake", &AudioSource::playOnAwake);
  type.field("spatialBlend", &AudioSource::spatialBlend).range(0, 1);
  type.field("minDistance", &AudioSource::minDistance).unit("m");
  type.field("maxDistance", &AudioSource::maxDistance).unit("m");
  type.method("Play", &AudioSource::play);
  type.method("Stop", &AudioSource::stop);
  type.method("Pause", &AudioSource::pause);
  type.method("UnPause", &AudioSource::unPause);
}

namespace {

AudioSystem* systemFor(AudioSource& s, bool& warned) {
  AudioSystem* a = s.world().findSystem<AudioSystem>();
  if (!a && !warned) {
    warned = true;
    Log::error("AudioSource on " + s.gameObject().path() +
               ": played in a world without an AudioSystem, so its sounds never end; add one with "
               "World::addSystem<AudioSystem>().");
  }
  return a;
}

}  // namespace

void AudioSource::play() {
  if (!clip) return;
  AudioSystem* sys = systemFor(*this, warnedNoSystem_);
  // The pause covers one-shots too, so this resumes them. It has to be lifted before started(),
  // which would otherwise pause the new voice.
  if (paused_) {
    paused_ = false;
    if (sys) sys->paused(*this, false);
  }
  // Restarting gives up the old voice without a Stop event; one-shots keep sounding.
  if (main_ && sys) sys->device().stop(main_->voice);
  main_ = Playback{clip, 0, 1, world().time().frameCount, 0};
  if (sys) sys->started(*this, *main_, false);
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::error("AudioSource on " + gameObject().path() + ": playOneShot was given no clip; nothing plays.");
    return;
  }
  oneShots_.push_back(Playback{oneShot, 0, volumeScale, world().time().frameCount, 0});
  if (AudioSystem* sys = systemFor(*this, warnedNoSystem_)) sys->started(*this, oneShots_.back(), true);
}

void AudioSource::stop() {
  // stopped() falls back to the first one-shot when there is no main playback, so at least one of
  // the two must exist.
  if (!sounding()) return;
  if (AudioSystem* sys = world().findSystem<AudioSystem>()) sys->stopped(*this, AudioEventKind::Stop);
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::pause() {
  if (paused_) return;
  paused_ = true;
  if (AudioSystem* sys = world().findSystem<AudioSystem>()) sys->paused(*this, true);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioSystem* sys = world().findSystem<AudioSystem>()) sys->paused(*this, false);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace quench

/*
 * Runs every sound on its own clock and mirrors it to the device. started() works out the heard
 * volume, asks for a voice, records the event and lists the source in sounding_; lateStep() then
 * advances the listed sources, pushes their volume and position to their voices, and drops those
 * with nothing left to play. Ends are judged from the summed position and the clip length, not
 * from the device, so they come out the same without one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quench {

namespace {

// A sound ends when its position reaches the clip's length, give or take float rounding of
// the summed frame times.
constexpr double kEndSlack = 1e-6;  // (s)

// Matches the device's own pitch clamp, so the tracked position and the audible sound run at one
// speed. The lower bound above 0 keeps positions moving even at pitch 0.
float rateOf(const AudioSource& s) { return std::clamp(s.pitch, 0.01f, 4.0f); }
bool spatialOf(const AudioSource& s) { return s.spatialBlend > 0; }

}  // namespace

AudioSystem::AudioSystem(AudioSettings settings) : settings_(std::move(settings)) {
  if (settings_.openDevice) device_.open(settings_.deviceName);
}

void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::addListener(AudioListener& listener) {
  // A listener already listed keeps its place, since list order decides which one activeListener()
  // picks.
  for (const Ref<AudioListener>& l : listeners_)
    if (l.get() == &listener) return;
  listeners_.emplace_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
  // Also sweeps out entries whose listener no longer exists.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.get() == &listener || !l; });
}

AudioListener* AudioSystem::activeListener(World& world) {
  if (!scannedListeners_) {
    // Listeners enabled before this system was added.
    scannedListeners_ = true;
    for (AudioListener* l : world.findComponents<AudioListener>())
      if (l->isActiveAndEnabled()) addListener(*l);
  }
  for (const Ref<AudioListener>& l : listeners_)
    if (AudioListener* p = l.get(); p && p->isActiveAndEnabled()) return p;
  return nullptr;
}

float AudioSystem::heardVolume(AudioSource& s, float volumeScale) {
  const AudioListener* l = activeListener(s.world());
  if (!l || s.mute) return 0;
  float v = listenerVolume_ * std::clamp(s.volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0 && s.minDistance > 0) {
    // Inverse-distance fade: full up to minDistance, then minDistance / distance, held from
    // maxDistance on.
    const float d = Vector3::distance(s.transform().position(), l->transform().position());
    // With minDistance 2 and maxDistance 10, the fade is 2/4 = 0.5 at 4 m and 2/10 = 0.2 at 50 m.
    // The inner max covers a maxDistance below minDistance, which would otherwise push the fade
    // above 1.
    const float fade = d <= s.minDistance ? 1.0f : s.minDistance / std::min(d, std::max(s.maxDistance, s.minDistance));
    // Mixes between no fade and the full fade: a fade of 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 =
    // 0.6.
    v *= 1 + (fade - 1) * blend;
  }
  return v;
}

void AudioSystem::record(AudioSource& s, AudioEventKind kind, const AssetRef<AudioClip>& clip, float volume) {
  AudioEvent e;
  e.time = s.world().time().unscaledTime;
  e.kind = kind;
  e.source = s.gameObject().path();
  e.clip = clip && !clip->assetPath().empty() ? clip->assetPath() : "(unnamed clip)";
  e.volume = volume;
  events_.push_back(std::move(e));
  while (events_.size() > settings_.eventCapacity) events_.pop_front();
}

void AudioSystem::started(AudioSource& s, AudioSource::Playback& p, bool oneShot) {
  const float heard = heardVolume(s, p.volumeScale);
  if (!activeListener(s.world()) && !warnedNoListener_) {
    warnedNoListener_ = true;
    Log::info("Audio: no audio listener is enabled, so sounds play silently; enable an AudioListener "
              "(usually on the main camera).");
  }
  // One-shots never loop, even on a looping source.
  p.voice = device_.play(p.clip, !oneShot && s.loop, heard, rateOf(s), spatialOf(s), s.transform().position());
  // play() lifts a pause before it gets here but playOneShot() does not, so a one-shot on a paused
  // source starts held.
  if (s.isPaused()) device_.setPaused(p.voice, true);
  record(s, oneShot ? AudioEventKind::OneShot : AudioEventKind::Play, p.clip, heard);
  // A source is listed once however many sounds it has; a second entry would make lateStep()
  // advance it twice a frame.
  for (const Ref<AudioSource>& r : sounding_)
    if (r.get() == &s) return;
  sounding_.emplace_back(&s);
}

void AudioSystem::releaseVoices(AudioSource& s) {
  if (s.main_) device_.stop(s.main_->voice);
  for (const AudioSource::Playback& p : s.oneShots_) device_.stop(p.voice);
}

void AudioSystem::stopped(AudioSource& s, AudioEventKind kind) {
  // One event stands for everything being stopped: the main playback if there is one, else the
  // oldest one-shot. The caller makes sure that something is sounding.
  const AudioSource::Playback& p = s.main_ ? *s.main_ : s.oneShots_.front();
  record(s, kind, p.clip, heardVolume(s, p.volumeScale));
  releaseVoices(s);
}

void AudioSystem::paused(AudioSource& s, bool isPaused) {
  if (s.main_) device_.setPaused(s.main_->voice, isPaused);
  for (const AudioSource::Playback& p : s.oneShots_) device_.setPaused(p.voice, isPaused);
}

void AudioSystem::advance(AudioSource& s, uint64_t frame, double dt) {
  if (s.paused_) return;
  const double step = dt * rateOf(s);
  // A sound begun in this frame is skipped, as the frame's time step had passed before it started.
  if (s.main_ && frame > s.main_->startFrame) {
    AudioSource::Playback& p = *s.main_;
    const double length = p.clip->length();
    p.position += step;
    if (s.loop) {
      // Keeps the overshoot, so a 2 s loop that reaches 2.25 goes on from 0.25. A zero length is
      // left out because fmod by 0 gives NaN.
      if (length > 0) p.position = std::fmod(p.position, length);
    } else if (p.position >= length - kEndSlack) {
      // Recorded before the reset below, which destroys the playback that p refers to.
      record(s, AudioEventKind::End, p.clip, heardVolume(s, p.volumeScale));
      device_.stop(p.voice);
      s.main_.reset();
    }
  }
  // One-shots that run out leave without an End event.
  std::erase_if(s.oneShots_, [&](AudioSource::Playback& p) {
    if (frame <= p.startFrame) return false;
    p.position += step;
    if (p.position < p.clip->length() - kEndSlack) return false;
    device_.stop(p.voice);
    return true;
  });
}

void AudioSystem::lateStep(World& world, float) {
  // Sounds run on real time: a paused game (time scale 0) does not hold them.
  const double dt = world.time().unscaledDeltaTime;
  const uint64_t frame = world.time().frameCount;
  if (device_.isOpen())
    if (const AudioListener* l = activeListener(world))
      device_.setListener(l->transform().position(), l->transform().forward(), l->transform().up());
  // Loops over a copy, so a source added to sounding_ meanwhile cannot invalidate the iteration.
  const auto current = sounding_;
  for (const Ref<AudioSource>& r : current) {
    AudioSource* s = r.get();
    if (!s || !s->sounding()) continue;
    advance(*s, frame, dt);
    if (!device_.isOpen()) continue;
    const bool spatial = spatialOf(*s);
    const Vector3 at = s->transform().position();
    // Tested again because advance() may just have ended the main playback.
    if (s->main_) device_.update(s->main_->voice, heardVolume(*s, 1), rateOf(*s), spatial, at);
    for (const AudioSource::Playback& p : s->oneShots_)
      device_.update(p.voice, heardVolume(*s, p.volumeScale), rateOf(*s), spatial, at);
  }
  std::erase_if(sounding_, [](const Ref<AudioSource>& r) { return !r || !r->sounding(); });
}

}  // namespace quench

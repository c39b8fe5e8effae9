#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace quench {

class AudioListener;
class World;

// How the audio system starts.
struct AudioSettings {
  bool openDevice = true;  ///< false: never touch the sound hardware (--no-sound, tests)
  std::string deviceName;  ///< empty: the default device
  // Older events are dropped beyond this. The record is there to be looked at (tests, the
  // inspector), not kept for the whole run: a game firing a few shots a second filled 10,000
  // entries (about 2 MB) over most of an hour, which read as memory creeping up play after play.
  size_t eventCapacity = 256;
};

// Plays the world's audio sources through OpenAL and keeps, device or not, the same state:
// what is playing, how far it has got, and a record of every play, one-shot, stop and end
// with the volume the listener hears. With no device (headless runs, --no-sound, machines
// without sound) sounds play into nothing but start, last and end the same.
class AudioSystem final : public Subsystem {
 public:
  explicit AudioSystem(AudioSettings settings = {});
  bool hasDevice() const { return device_.isOpen(); }
  AudioDevice& device() { return device_; }

  // The master volume of what the listener hears, 0..1 (clamped).
  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }
  // The listener in use: the first enabled one on an active object, or null.
  AudioListener* activeListener(World& world);

  const std::deque<AudioEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

  // Sources advance, end and follow their objects; the listener follows its object.
  void lateStep(World& world, float dt) override;

  // --- from sources and listeners ---
  void started(AudioSource& source, AudioSource::Playback& playback, bool oneShot);
  void stopped(AudioSource& source, AudioEventKind kind);
  void paused(AudioSource& source, bool paused);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);
  // What the listener hears of `source` at `volumeScale` (see AudioEvent::volume).
  float heardVolume(AudioSource& source, float volumeScale);

 private:
  void record(AudioSource& source, AudioEventKind kind, const AssetRef<AudioClip>& clip, float volume);
  void advance(AudioSource& source, uint64_t frame, double dt);
  void releaseVoices(AudioSource& source);

  AudioSettings settings_;
  AudioDevice device_;
  float listenerVolume_ = 1;
  std::deque<AudioEvent> events_;
  std::vector<Ref<AudioSource>> sounding_;
  std::vector<Ref<AudioListener>> listeners_;
  bool scannedListeners_ = false;
  bool warnedNoListener_ = false;
};

}  // namespace quench

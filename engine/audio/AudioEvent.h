#pragma once
#include <string>

namespace quench {

enum class AudioEventKind {
  Play,     ///< AudioSource::play
  OneShot,  ///< AudioSource::playOneShot
  Stop,     ///< stopped before its end (stop(), or the source disabled)
  End,      ///< a clip played with play() reached its end
};

const char* audioEventKindName(AudioEventKind kind);

// One entry of the audio system's record of what was played, kept with or without a device,
// for tests and the state dump.
struct AudioEvent {
  double time = 0;  ///< (s) unscaled time since start
  AudioEventKind kind = AudioEventKind::Play;
  std::string source;  ///< path of the source's object
  std::string clip;    ///< asset path of the clip, or "(unnamed clip)"
  // What the listener hears at that moment (1: full volume): source volume times one-shot
  // scale, distance fade and listener volume; 0 with no enabled listener or a muted source.
  float volume = 0;
};

}  // namespace quench

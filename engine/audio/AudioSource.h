#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"

namespace quench {

// A sound emitter at its object's position. play() plays `clip` as the source's own sound:
// isPlaying() is true until the clip's length has passed (scaled by pitch, in unscaled time,
// so a paused game does not stop it), or until stop(); a looping clip plays until stopped.
// playOneShot() plays a clip over whatever is playing, any number at once, and does NOT make
// the source count as playing. Disabling the source stops everything it plays.
class AudioSource final : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  ///< 0..1
  float pitch = 1;   ///< playback speed, 0.01..4
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  ///< plays `clip` each time the source becomes enabled
  float spatialBlend = 0;   ///< 0: heard the same everywhere (2D), 1: placed and faded by distance (3D)
  float minDistance = 1;    ///< (m) full volume up to here
  float maxDistance = 500;  ///< (m) no quieter beyond here

  void play();
  void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();

  bool isPlaying() const { return main_.has_value() && !paused_; }
  bool isPaused() const { return paused_; }
  // (s) how far into the clip play() has got; 0 when not playing.
  float time() const { return main_ ? static_cast<float>(main_->position) : 0.0f; }
  size_t oneShotCount() const { return oneShots_.size(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  struct Playback {
    AssetRef<AudioClip> clip;
    double position = 0;  ///< (s) into the clip
    float volumeScale = 1;
    uint64_t startFrame = 0;  ///< not advanced in the frame it began
    uint32_t voice = 0;       ///< the device's voice, 0 without one
  };
  bool sounding() const { return main_.has_value() || !oneShots_.empty(); }

  std::optional<Playback> main_;
  std::vector<Playback> oneShots_;
  bool paused_ = false;
  bool warnedNoSystem_ = false;
};

}  // namespace quench

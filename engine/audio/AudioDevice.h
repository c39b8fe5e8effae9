#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/math/Vector3.h"

namespace quench {

// The OpenAL output: a device, a context, one buffer per clip and one source per sounding
// voice. Loudness is decided by the AudioSystem (distance included), so OpenAL only mixes and
// pans. When no device is open every call does nothing, and play() returns 0.
class AudioDevice {
 public:
  using Voice = uint32_t;  ///< 0: none

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The named device, or the default one for an empty name. False, with an info line, when
  // there is none (no sound hardware, a server that refuses): play then goes silently on.
  bool open(const std::string& deviceName = {});
  void close();
  bool isOpen() const { return context_ != nullptr; }
  const std::string& deviceName() const { return deviceName_; }

  // Starts `clip` from its beginning. `spatial`: placed at `position` and panned; else heard
  // straight, as music is.
  Voice play(const AssetRef<AudioClip>& clip, bool loop, float gain, float pitch, bool spatial, Vector3 position);
  void update(Voice voice, float gain, float pitch, bool spatial, Vector3 position);
  void setPaused(Voice voice, bool paused);
  void stop(Voice voice);
  // Engine axes (x right, y up, z forward).
  void setListener(Vector3 position, Vector3 forward, Vector3 up);

  size_t voiceCount() const { return voices_.size(); }

 private:
  struct VoiceRec {
    unsigned source = 0;
    AssetRef<AudioClip> clip;  ///< keeps the samples alive while they play
  };
  struct BufferRec {
    std::weak_ptr<AudioClip> clip;
    unsigned buffer = 0;
  };
  bool makeCurrent() const;
  unsigned bufferFor(const AssetRef<AudioClip>& clip);

  void* device_ = nullptr;   ///< ALCdevice*
  void* context_ = nullptr;  ///< ALCcontext*
  std::string deviceName_;
  std::map<Voice, VoiceRec> voices_;
  std::map<const AudioClip*, BufferRec> buffers_;
  Voice nextVoice_ = 1;
  bool warnedSources_ = false;
};

}  // namespace quench

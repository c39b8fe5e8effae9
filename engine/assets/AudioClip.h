#pragma once
#include <vector>

#include "engine/core/Asset.h"

namespace quench {

// Decoded sound: float samples in -1..1, interleaved when there are two channels.
class AudioClip : public Asset {
 public:
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  float length() const {  ///< (s)
    return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
  }
};

}  // namespace quench

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/AudioClip.h"

namespace quench {

// Sounds: a WAV file (PCM of 8, 16, 24 or 32 bits, or 32-bit float; one or two channels), or
// a recipe
//   {"type": "audioClip", "recipe": "tone" | "noise" | "sweep", "duration": 0.3 (s),
//    "volume": 0.8, "attack": 0.01 (s), "decay": 0.2 (s), "sampleRate": 22050 (Hz), ...}
// tone: "frequency" (Hz), "waveform" ("sine", "square", "triangle", "saw"); noise: "seed";
// sweep: "from", "to" (Hz), "waveform". The envelope rises linearly over `attack` and falls
// linearly to silence over the last `decay` seconds.
class AudioClipLoader {
 public:
  static std::shared_ptr<AudioClip> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
  static std::shared_ptr<AudioClip> fromWav(AssetLoadContext& ctx);
  // Reads a RIFF/WAVE file. Returns false with `error` set for anything it cannot read.
  static bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
};

}  // namespace quench

/*
 * Makes audio clips in two ways: by computing samples from a recipe, or by decoding the bytes of a
 * WAV file. Static initialization registers both routes with the asset database, which then calls
 * them with a load context. A recipe picks a source function for the raw signal, and one loop
 * shapes its output with volume, attack and decay. A WAV is scanned chunk by chunk first and
 * converted to floats only once its format has been accepted. Bad input ends as a DataError in
 * both routes.
 */
#include "engine/assets/AudioClipLoader.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Random.h"

namespace quench {

namespace {

// The bool exists only so that its initializer runs the registrations before any load asks for
// these kinds.
[[maybe_unused]] const bool audioClipLoaderRegistered = [] {
  AssetDatabase::registerRecipe("audioClip", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return AudioClipLoader::fromRecipe(r, ctx);
  });
  AssetDatabase::registerExtension(".wav", [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return AudioClipLoader::fromWav(ctx);
  });
  return true;
}();

enum class Wave { Sine, Square, Triangle, Saw };

// One period of the waveform at phase 0..1, in -1..1.
float waveAt(Wave w, double phase) {
  // Keeps only the fraction, so a growing phase repeats: 2.75 becomes 0.75. Using floor also maps
  // negative phases into 0..1.
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back: p = 0.25 and p = 0.75 both give 0.
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return static_cast<float>(2 * p - 1);
  }
  return 0;
}

// A missing key means sine, so the failure at the end is reached only when the key is present and
// at() can point to it.
Wave readWave(const JsonReader& r) {
  const std::string name = r.text("waveform", "sine");
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  r.at("waveform").fail("unknown waveform \"" + name + "\"; expected sine, square, triangle or saw");
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. Widening to
// unsigned first keeps the shift by 24 out of the sign bit of an int.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::shared_ptr<AudioClip> AudioClipLoader::fromRecipe(const JsonReader& r, AssetLoadContext&) {
  r.allowOnly({"type", "recipe", "duration", "volume", "attack", "decay", "sampleRate", "frequency", "waveform",
               "from", "to", "seed"},
              "an audio clip recipe");
  auto clip = std::make_shared<AudioClip>();
  const std::string recipe = r.at("recipe").asString();
  clip->sampleRate = r.integerIn("sampleRate", 22050, 8000, 96000);
  clip->channels = 1;
  const float duration = r.numberIn("duration", 0.3f, 0.001f, 30);
  const float volume = r.numberIn("volume", 0.8f, 0, 1);
  const float attack = r.numberIn("attack", 0.01f, 0, duration);
  const float decay = r.numberIn("decay", 0.1f, 0, duration);
  // Rounded to the nearest whole sample: 0.3 s at 22050 Hz gives 6615.
  const auto n = static_cast<size_t>(std::lround(duration * static_cast<float>(clip->sampleRate)));
  clip->samples.resize(n);
  const double dt = 1.0 / clip->sampleRate;

  // Takes the sample index and its time in seconds and returns the signal before the envelope. The
  // loop below calls it once per sample, in order, which the noise source relies on because its
  // generator advances with each call.
  std::function<float(size_t, double)> source;
  if (recipe == "tone") {
    const Wave wave = readWave(r);
    const float f = r.numberIn("frequency", 440, 1, 20000);
    source = [=](size_t, double t) { return waveAt(wave, f * t); };
  } else if (recipe == "sweep") {
    const Wave wave = readWave(r);
    // For 880 to 220 Hz over 0.3 s the final phase is 264 - 99 = 165 cycles, the same as 0.3 s at
    // the mean of 550 Hz. Multiplying t by the momentary frequency instead would glide too far.
    const float from = r.numberIn("from", 880, 1, 20000), to = r.numberIn("to", 220, 1, 20000);
    // Phase is the integral of a frequency gliding linearly from `from` to `to`.
    source = [=](size_t, double t) { return waveAt(wave, from * t + (to - from) * t * t / (2 * duration)); };
  } else if (recipe == "noise") {
    // Held by pointer because the lambda's captures are const when it is called, while drawing a
    // number changes the generator. The same seed gives the same noise.
    auto random = std::make_shared<Random>(static_cast<uint64_t>(r.integerIn("seed", 1, 0, 1 << 30)));
    source = [random](size_t, double) { return random->range(-1.0f, 1.0f); };
  } else {
    // This throws, so source is set whenever the loop is reached.
    r.at("recipe").fail("unknown audio recipe \"" + recipe + "\"; expected tone, noise or sweep");
  }
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * dt;
    double gain = volume;
    // The tests for zero avoid a division by zero and switch that ramp off. The two ramps
    // multiply, so they may overlap. With a duration of 0.3 and a decay of 0.1, t = 0.25 gives a
    // factor of 0.5.
    if (attack > 0) gain *= std::min(1.0, t / attack);
    if (decay > 0) gain *= std::clamp((duration - t) / decay, 0.0, 1.0);
    clip->samples[i] = static_cast<float>(gain * source(i, t));
  }
  return clip;
}

// Writes to out only after every check has passed, so a failed call leaves the clip as it was.
bool AudioClipLoader::decodeWav(const std::vector<uint8_t>& b, AudioClip& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Chunks start after the 12-byte header, and each has a 4-byte name and a 4-byte size. They may
  // come in any order and unknown ones are skipped; fewer than 8 bytes left at the end are
  // ignored.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le32(&b[at + 4]);
    const size_t body = at + 8;
    // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whatever
    // size the file claims.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file (truncated?)";
      return false;
    }
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = le16(&b[body]);
      channels = le16(&b[body + 2]);
      rate = le32(&b[body + 4]);
      bits = le16(&b[body + 14]);
      if (format == 0xFFFE && size >= 26) format = le16(&b[body + 24]);  // extensible: the sub-format
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = &b[body];
      dataSize = size;
    }
    // Chunks are padded to an even length and the size leaves the pad byte out: after 5 bytes of
    // body the next chunk starts 6 further on.
    at = body + size + (size & 1u);
  }
  // Zero channels also stands for a format chunk that was absent or shorter than 16 bytes.
  if (!data || channels == 0) {
    error = "no \"fmt \" or \"data\" chunk";
    return false;
  }
  if (channels > 2) {
    error = std::to_string(channels) + " channels; only mono and stereo are played";
    return false;
  }
  if (rate < 1000 || rate > 192000) {
    error = "a sample rate of " + std::to_string(rate) + " Hz";
    return false;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "format " + std::to_string(format) + " with " + std::to_string(bits) +
            " bits; only PCM (8, 16, 24, 32 bits) and 32-bit float are read";
    return false;
  }
  const size_t bytesPer = bits / 8u;
  // Drops a trailing partial frame: 11 bytes of 16-bit stereo hold 5 values, cut to 4 so that both
  // channels stay paired.
  const size_t count = dataSize / bytesPer / channels * channels;
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytesPer;
    float v = 0;
    if (flt) {
      const uint32_t u = le32(p);
      std::memcpy(&v, &u, 4);
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
      v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<float>(static_cast<int16_t>(le16(p))) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the top of the word so that the shift back down extends the sign:
      // FF FF FF becomes -1, not 16777215.
      int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      // A double holds all 32 bits exactly, so rounding happens once, in the final cast.
      v = static_cast<float>(static_cast<double>(static_cast<int32_t>(le32(p))) / 2147483648.0);
    }
    out.samples[i] = v;
  }
  return true;
}

std::shared_ptr<AudioClip> AudioClipLoader::fromWav(AssetLoadContext& ctx) {
  auto clip = std::make_shared<AudioClip>();
  std::string error;
  // decodeWav knows no path, so its message gets one here; the empty pointer means the whole file.
  if (!decodeWav(ctx.bytes(), *clip, error)) throw DataError(ctx.path(), "", error);
  return clip;
}

}  // namespace quench

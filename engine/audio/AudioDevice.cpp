/*
 * Turns requests to play clips into OpenAL sources that read from buffers cached per clip. play()
 * converts a clip's samples on first use through bufferFor(), creates a source and hands back an
 * id, which update(), setPaused() and stop() look up in voices_; an id not found there, 0
 * included, has no effect. Once a device is open, calls reach OpenAL through makeCurrent(), which
 * also reports when there is no context. close() undoes open(), and runs before a reopening and on
 * destruction.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace quench {

namespace {

ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }

// OpenAL is right-handed with -z ahead; the engine is left-handed with +z ahead.
void toAl(Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Negating one axis switches handedness: engine (1, 2, 3) becomes (1, 2, -3), and engine forward
  // (0, 0, 1) becomes OpenAL's (0, 0, -1).
  out[2] = -v.z;
}

}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(const std::string& name) {
  close();
  ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!dev) {
    Log::info("Audio: no sound device could be opened" + (name.empty() ? std::string() : " (\"" + name + "\")") +
              "; sounds are tracked but not heard.");
    return false;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    Log::info("Audio: the sound device opened but refused a context; sounds are tracked but not heard.");
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return false;
  }
  // Stored only after both steps succeeded, so a non-null context_ implies a non-null device_;
  // isOpen() and close() test context_ alone.
  device_ = dev;
  context_ = ctx;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  deviceName_ = n ? n : "";
  // Loudness over distance is computed by the audio system; OpenAL only pans.
  alDistanceModel(AL_NONE);
  return true;
}

void AudioDevice::close() {
  if (!context_) return;
  makeCurrent();
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source.
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  buffers_.clear();
  // The context is released before it is destroyed, and the device can close only once its
  // contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(asContext(context_));
  alcCloseDevice(asDevice(device_));
  context_ = nullptr;
  device_ = nullptr;
}

bool AudioDevice::makeCurrent() const {
  if (!context_) return false;
  // Several worlds (tests) may each hold a device; OpenAL has one current context.
  if (alcGetCurrentContext() != asContext(context_)) alcMakeContextCurrent(asContext(context_));
  return true;
}

unsigned AudioDevice::bufferFor(const AssetRef<AudioClip>& clip) {
  // The key is a bare address, so the weak_ptr in the entry tells whether it still stands for the
  // clip that was converted.
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.buffer;
    // A clip freed and another made at the same address: the old samples are stale.
    alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  if (clip->samples.empty() || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) return 0;
  // Clamping before scaling keeps loud samples from overflowing 16 bits: 1.5 gives 32767, -1 gives
  // -32767 and 0.5 gives 16383.
  std::vector<int16_t> pcm(clip->samples.size());
  std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                 [](float s) { return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
  ALuint buffer = 0;
  // Clears any error left by an earlier call, so the check below concerns this buffer only.
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log::error("Audio: OpenAL refused the samples of clip \"" + clip->assetPath() + "\"; it plays silently.");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

AudioDevice::Voice AudioDevice::play(const AssetRef<AudioClip>& clip, bool loop, float gain, float pitch,
                                     bool spatial, Vector3 position) {
  if (!clip || !makeCurrent()) return 0;
  const unsigned buffer = bufferFor(clip);
  if (!buffer) return 0;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!warnedSources_) {
      warnedSources_ = true;
      Log::error("Audio: OpenAL has no free source for another sound; further sounds past the limit are silent.");
    }
    return 0;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  const Voice id = nextVoice_++;
  // While this record holds the clip, the weak_ptr in buffers_ cannot expire, so bufferFor() will
  // not delete a buffer that a live source still uses.
  voices_[id] = {source, clip};
  // Gain, pitch and position are set before the source starts, so its first moments are already
  // right.
  update(id, gain, pitch, spatial, position);
  alSourcePlay(source);
  return id;
}

void AudioDevice::update(Voice voice, float gain, float pitch, bool spatial, Vector3 position) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !makeCurrent()) return;
  const ALuint s = it->second.source;
  alSourcef(s, AL_GAIN, std::max(0.0f, gain));
  alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
  // A relative source at the origin stays on the listener wherever that moves, which leaves the
  // sound unpanned.
  alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  ALfloat p[3] = {0, 0, 0};
  if (spatial) toAl(position, p);
  alSourcefv(s, AL_POSITION, p);
}

void AudioDevice::setPaused(Voice voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !makeCurrent()) return;
  if (paused) {
    alSourcePause(it->second.source);
  } else {
    alSourcePlay(it->second.source);
  }
}

void AudioDevice::stop(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !makeCurrent()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void AudioDevice::setListener(Vector3 position, Vector3 forward, Vector3 up) {
  if (!makeCurrent()) return;
  ALfloat p[3];
  toAl(position, p);
  alListenerfv(AL_POSITION, p);
  // OpenAL takes the orientation as six floats, forward first and then up.
  ALfloat o[6];
  toAl(forward, o);
  toAl(up, o + 3);
  alListenerfv(AL_ORIENTATION, o);
}

}  // namespace quench

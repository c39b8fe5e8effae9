#pragma once
// The master volume of what the audio listener hears (the sound setting's "mute"), kept by
// the world's audio system across scene loads. Worlds without audio ignore it.
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace quench::game {

inline void setListenerVolume(World& world, float volume) {
  if (AudioSystem* audio = world.findSystem<AudioSystem>()) audio->setListenerVolume(volume);
}

}  // namespace quench::game

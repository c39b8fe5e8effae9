/*
 * Registers the listener with the world's AudioSystem when enabled and removes it when disabled;
 * without such a system, neither does anything.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

QUENCH_COMPONENT(AudioListener) {}

void AudioListener::onEnable() {
  if (auto* a = world().findSystem<AudioSystem>()) a->addListener(*this);
}

void AudioListener::onDisable() {
  if (auto* a = world().findSystem<AudioSystem>()) a->removeListener(*this);
}

}  // namespace quench

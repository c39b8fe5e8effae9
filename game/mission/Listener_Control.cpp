/*
 * Copies the saved setting to the listener beside it, and does nothing on an object without one.
 */
#include "game/mission/Listener_Control.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(Listener_Control) {}

void Listener_Control::update() {
  AudioListener* listener = gameObject().getComponent<AudioListener>();
  if (!listener) return;
  // A setting that has no stored value reads as 0, which keeps the listener off.
  listener->setEnabled(world().settings().getInt(keys::Audio, 0) != 0);
}

}  // namespace quench::game

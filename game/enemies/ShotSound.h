#pragma once
// The sound of a robot's shot: plays `clip` once on `source` for every shot `gun` fires. The
// guns play nothing themselves; the sound is part of the robot, like its flash and lights.
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/enemies/Robot_Gun.h"

namespace quench::game {

class ShotSound : public Behaviour {
 public:
  Ref<Robot_Gun> gun;
  AssetRef<AudioClip> clip;
  Ref<AudioSource> source;

  void lateUpdate() override;

 private:
  int heard_ = 0;  ///< shots of the gun already sounded
};

}  // namespace quench::game

#pragma once
// Puts the environment into the scene: one copy of the stored environment, where the
// environment itself says, when the loader's object is created.
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/Prefab.h"

namespace quench::game {

class EnviornmnetLoader : public Behaviour {
 public:
  AssetRef<Prefab> environment;

  void awake() override;
};

}  // namespace quench::game

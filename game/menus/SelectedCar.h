#pragma once
// Paints its model with the material picked by the saved "SelectedCar".
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace quench::game {

class SelectedCar : public Behaviour {
 public:
  std::vector<AssetRef<Material>> mats;

  void awake() override;

 private:
  int index = 0;
  Ref<MeshRenderer> render;
};

}  // namespace quench::game

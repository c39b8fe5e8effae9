#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

namespace quench {

// Draws a mesh at its object's transform with a material. Scene files name a generated shape
// ("mesh": "Cube") or a mesh asset ("customMesh"); the asset wins when both are set.
// Renderers that share a material and a mesh are drawn together in one instanced call.
class MeshRenderer : public Behaviour {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  AssetRef<Mesh> customMesh;
  AssetRef<Material> material;  ///< null draws with the default white lit material
  Color color = Color::white();  ///< multiplied with the material's colour, per renderer

  ~MeshRenderer() override;
  void onEnable() override;
  void onDisable() override;

  // The mesh this renderer draws; null when there is none.
  const Mesh* resolvedMesh() const;

 private:
  friend class ActiveList<MeshRenderer>;
  int32_t activeSlot_ = -1;
  uint64_t activeOrder_ = 0;
};

}  // namespace quench

/*
 * Describes the renderer's fields, keeps it in the active list while enabled, and chooses its
 * mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(MeshRenderer) {
  // In the order of PrimitiveType, as the position is the value.
  type.field("mesh", &MeshRenderer::mesh).names({"None", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"});
  type.field("customMesh", &MeshRenderer::customMesh);
  type.field("material", &MeshRenderer::material);
  type.field("color", &MeshRenderer::color);
}

MeshRenderer::~MeshRenderer() { ActiveList<MeshRenderer>::remove(*this); }
void MeshRenderer::onEnable() { ActiveList<MeshRenderer>::add(*this); }
void MeshRenderer::onDisable() { ActiveList<MeshRenderer>::remove(*this); }

const Mesh* MeshRenderer::resolvedMesh() const {
  if (customMesh) return customMesh.get();
  // The raw pointer outlives the temporary shared_ptr because the static table in PrimitiveMeshes
  // keeps the mesh.
  return PrimitiveMeshes::get(mesh).get();
}

}  // namespace quench

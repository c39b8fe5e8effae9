#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Mesh.h"

namespace quench {

// One object to draw: a mesh with a material at a pose.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4 model;
  Color tint = Color::white();
  float viewDepth = 0;  ///< (m) distance in front of the camera, for back-to-front order
};

// Per-instance data as the instanced shaders read it.
struct DrawInstance {
  Matrix4 model;
  float normalMatrix[9];  ///< inverse transpose of the model's 3x3, column by column
  Color tint;
};

// A run of instances that one instanced draw call covers.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  size_t first = 0;  ///< index of the batch's first instance
  size_t count = 0;
  bool transparent = false;
};

// Groups a camera's draw items so that many objects with one material and one mesh cost one
// draw call: opaque items are grouped by (shader, material, mesh) whatever their order;
// transparent items (shader "transparent") are drawn after them, back to front, and only
// neighbours in that order that share material and mesh are merged.
class DrawBatcher {
 public:
  void clear();
  void add(const DrawItem& item);
  // Sorts and groups what was added since clear().
  void build();

  const std::vector<DrawBatch>& batches() const { return batches_; }
  // Every instance, in batch order (a batch's instances are contiguous).
  const std::vector<DrawInstance>& instances() const { return instances_; }
  size_t itemCount() const { return items_.size(); }

  static bool isTransparent(const Material& m);

 private:
  struct Key {
    bool transparent;
    uint32_t shader;
    const Material* material;
    const Mesh* mesh;
    float depth;  ///< negated view depth of transparent items (far first), else 0
    uint32_t index;
  };
  std::vector<DrawItem> items_;
  std::vector<Key> keys_;
  std::unordered_map<const Material*, uint32_t> materialShader_;
  std::unordered_map<std::string, uint32_t> shaderIds_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawInstance> instances_;
};

}  // namespace quench

#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace quench {

// A mesh uploaded to OpenGL: its vertex array (mesh attributes at locations 0-2, instance
// attributes 3-10 read from the shared instance buffer) and index count.
struct GpuMesh {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  uint32_t version = 0;
  size_t vertexCount = 0;
  uint64_t lastUsed = 0;
};

// OpenGL copies of meshes, kept like GlTextureCache keeps textures.
class GlMeshCache {
 public:
  explicit GlMeshCache(uint32_t instanceBuffer = 0) : instanceBuffer_(instanceBuffer) {}
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  void setInstanceBuffer(uint32_t buffer) { instanceBuffer_ = buffer; }
  // Uploads when new or changed; null for an empty mesh.
  const GpuMesh* get(const Mesh& mesh);
  // Points the instance attributes of `gpu` at instance `first` of the instance buffer.
  void bindInstances(const GpuMesh& gpu, size_t first) const;
  void endFrame();
  void release();

  static constexpr uint64_t kMaxIdleFrames = 600;

 private:
  void upload(GpuMesh& g, const Mesh& m);
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  uint32_t instanceBuffer_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace quench

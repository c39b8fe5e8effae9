/*
 * Keeps a vertex array, vertex buffer and index buffer for each mesh address that get() is asked
 * for, refilling them when the mesh's version or sizes differ from those recorded. The mesh
 * attributes are set once per upload, while bindInstances() moves the instance attributes along
 * one shared buffer. get() stamps entries with the frame counter that endFrame() advances, and
 * endFrame() deletes those idle too long. The GL context must be current for these calls, the
 * destructor included.
 */
#include "engine/render/GlMeshCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/DrawBatcher.h"

namespace quench {
namespace {
void destroy(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

const void* meshAttribOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GlMeshCache::~GlMeshCache() { release(); }

void GlMeshCache::release() {
  for (auto& [m, g] : meshes_) destroy(g);
  meshes_.clear();
}

void GlMeshCache::upload(GpuMesh& g, const Mesh& m) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, meshAttribOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, meshAttribOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, meshAttribOffset(offsetof(MeshVertex, uv)));
  // A divisor of 1 advances these per instance: 3-6 hold the model's columns, 7-9 the normal
  // matrix's, 10 the tint.
  for (GLuint loc = 3; loc <= 10; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  bindInstances(g, 0);
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(m.indices.size());
  g.version = m.version;
  g.vertexCount = m.vertices.size();
}

void GlMeshCache::bindInstances(const GpuMesh& g, size_t first) const {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
  // The batch's start goes into the attribute offsets: first = 5 shifts each pointer by five whole
  // DrawInstance records.
  const size_t base = first * sizeof(DrawInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          meshAttribOffset(base + offsetof(DrawInstance, model) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          meshAttribOffset(base + offsetof(DrawInstance, normalMatrix) + c * 3 * sizeof(float)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, meshAttribOffset(base + offsetof(DrawInstance, tint)));
}

const GpuMesh* GlMeshCache::get(const Mesh& m) {
  if (m.indices.empty() || m.vertices.empty()) return nullptr;
  // A new entry has vao 0, which forces the upload below. The returned pointer holds until
  // endFrame() or release() erases the entry.
  GpuMesh& g = meshes_[&m];
  if (!g.vao || g.version != m.version || g.vertexCount != m.vertices.size() ||
      g.indexCount != static_cast<int>(m.indices.size()))
    upload(g, m);
  g.lastUsed = frame_;
  return &g;
}

void GlMeshCache::endFrame() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry last used at frame 100 goes when frame_ reaches 701.
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      destroy(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace quench

#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quench {
namespace {

void normalMatrixOf(const Matrix4& m, float out[9]) {
  // Inverse transpose of the upper 3x3: the cofactor matrix divided by the determinant.
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
  const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
  const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
  float det = a * c00 + b * c01 + c * c02;
  if (std::fabs(det) < 1e-20f) det = 1e-20f;
  // (M^-1)^T = cofactor(M) / det; stored column by column: column j holds rows 0..2.
  const float inv = 1.0f / det;
  out[0] = c00 * inv, out[1] = c10 * inv, out[2] = c20 * inv;
  out[3] = c01 * inv, out[4] = c11 * inv, out[5] = c21 * inv;
  out[6] = c02 * inv, out[7] = c12 * inv, out[8] = c22 * inv;
}

}  // namespace

// Bursts blend their eroding edges over what lies behind them.
bool DrawBatcher::isTransparent(const Material& m) { return m.shader == "transparent" || m.shader == "burst"; }

void DrawBatcher::clear() {
  items_.clear();
  keys_.clear();
  batches_.clear();
  instances_.clear();
}

void DrawBatcher::add(const DrawItem& item) {
  if (item.mesh && item.material) items_.push_back(item);
}

void DrawBatcher::build() {
  // One sort key per item; the shader name is turned into a number once per material, so the
  // sort compares plain values.
  materialShader_.clear();
  shaderIds_.clear();
  keys_.clear();
  keys_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    auto [m, fresh] = materialShader_.try_emplace(it.material, 0u);
    if (fresh) {
      auto [s, added] = shaderIds_.try_emplace(it.material->shader, static_cast<uint32_t>(shaderIds_.size()));
      m->second = s->second;
    }
    const bool transparent = isTransparent(*it.material);
    keys_.push_back({transparent, transparent ? 0u : m->second, it.material, it.mesh,
                     transparent ? -it.viewDepth : 0.0f, static_cast<uint32_t>(i)});
  }
  // Opaque first, grouped by shader, material and mesh; transparent last, far to near.
  std::less<const void*> before;
  std::sort(keys_.begin(), keys_.end(), [&](const Key& a, const Key& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.material != b.material) return before(a.material, b.material);
    if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
    return a.index < b.index;
  });
  batches_.clear();
  instances_.clear();
  instances_.reserve(keys_.size());
  for (const Key& k : keys_) {
    const DrawItem& it = items_[k.index];
    if (batches_.empty() || batches_.back().material != it.material || batches_.back().mesh != it.mesh ||
        batches_.back().transparent != k.transparent) {
      batches_.push_back({it.mesh, it.material, instances_.size(), 0, k.transparent});
    }
    DrawInstance inst;
    inst.model = it.model;
    normalMatrixOf(it.model, inst.normalMatrix);
    inst.tint = it.tint;
    instances_.push_back(inst);
    ++batches_.back().count;
  }
}

}  // namespace quench

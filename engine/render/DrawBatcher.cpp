#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <numeric>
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

bool DrawBatcher::isTransparent(const Material& m) { return m.shader == "transparent"; }

void DrawBatcher::clear() {
  items_.clear();
  order_.clear();
  batches_.clear();
  instances_.clear();
}

void DrawBatcher::add(const DrawItem& item) {
  if (item.mesh && item.material) items_.push_back(item);
}

void DrawBatcher::build() {
  order_.resize(items_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  // Opaque first, grouped by shader name, material and mesh; transparent last, far to near.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    const bool ta = isTransparent(*items_[a].material), tb = isTransparent(*items_[b].material);
    if (ta != tb) return !ta;
    if (ta) return items_[a].viewDepth > items_[b].viewDepth;
    const Material* ma = items_[a].material;
    const Material* mb = items_[b].material;
    if (ma->shader != mb->shader) return ma->shader < mb->shader;
    std::less<const void*> before;
    if (ma != mb) return before(ma, mb);
    return before(items_[a].mesh, items_[b].mesh);
  });
  batches_.clear();
  instances_.clear();
  instances_.reserve(order_.size());
  for (size_t i : order_) {
    const DrawItem& it = items_[i];
    const bool transparent = isTransparent(*it.material);
    if (batches_.empty() || batches_.back().material != it.material || batches_.back().mesh != it.mesh ||
        batches_.back().transparent != transparent) {
      batches_.push_back({it.mesh, it.material, instances_.size(), 0, transparent});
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

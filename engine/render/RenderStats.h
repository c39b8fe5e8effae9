#pragma once
#include <cstdint>

namespace quench {

// What the last frame cost.
struct RenderStats {
  uint32_t drawCalls = 0;     ///< every draw call of the frame, 3D and 2D
  uint32_t meshBatches = 0;   ///< instanced mesh draws
  uint32_t meshInstances = 0;  ///< mesh renderers drawn (summed over cameras)
  uint32_t culled = 0;        ///< mesh renderers outside a camera's view
  uint32_t cameras = 0;
  uint32_t particles = 0;
  uint32_t textMeshes = 0;
};

}  // namespace quench

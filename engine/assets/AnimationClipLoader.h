#pragma once
#include <memory>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetLoadContext.h"

namespace quench {

// {"type": "animationClip", "name": "Die", "length": 1.0, "loop": false,
//  "tracks": [{"path": "Arm/Hand", "position": [{"time": 0, "value": [0, 1, 0]}, ...],
//              "rotation": [...Euler degrees...], "scale": [...]}]}
// Key times lie in 0..length and rise within each list. The name defaults to the file's.
class AnimationClipLoader {
 public:
  static std::shared_ptr<AnimationClip> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
};

}  // namespace quench

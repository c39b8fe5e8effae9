#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector3.h"

namespace quench {

// Keyframes on local transforms. Each track names the animated object by its path below the
// object that plays the clip ("" for that object itself, "Arm/Hand" for a descendant).
class AnimationClip : public Asset {
 public:
  struct VectorKey {
    float time = 0;  ///< (s)
    Vector3 value;
  };
  struct Track {
    std::string path;
    std::vector<VectorKey> position;  ///< local position
    std::vector<VectorKey> rotation;  ///< local Euler angles (degrees)
    std::vector<VectorKey> scale;     ///< local scale
  };

  std::string name;
  float length = 0;  ///< (s)
  bool loop = false;
  std::vector<Track> tracks;
};

}  // namespace quench

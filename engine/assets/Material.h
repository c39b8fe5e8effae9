#pragma once
#include <map>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace quench {

// How a surface is drawn. Shared by every renderer that names it; behaviours may change it at
// run time (a fire fading, a robot's skin).
class Material : public Asset {
 public:
  std::string shader = "lit";  ///< "lit", "unlit", "particle", "transparent", "burst"
  Color color = Color::white();
  AssetRef<Texture> mainTexture;
  std::map<std::string, float> floats;  ///< named parameters the shader reads
  std::map<std::string, Color> colors;  ///< named four-component parameters (any values, not only colours)
};

}  // namespace quench

#pragma once
#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench {

// A rectangle of a texture, for UI images and GUI drawing.
class Sprite : public Asset {
 public:
  AssetRef<Texture> texture;
  Rect rect;                   ///< (px) inside the texture; empty means the whole texture
  Vector2 pivot{0.5f, 0.5f};  ///< 0..1 inside the rect
};

}  // namespace quench

#pragma once
#include "engine/assets/Texture.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace quench {

class Painter;

// A picture fixed to the screen, drawn in the GUI pass. Its object's position x, y is a point
// of the screen's safe area in fractions (0,0 lower-left, 1,1 upper-right) and its scale x, y
// a size in fractions of it; the pixel inset is added to both. With the area at (X, Y) of
// size W x H (the whole screen unless a banner keeps a strip):
//   rect = (X + x * W + inset.x, Y + y * H + inset.y, scale.x * W + inset.w, scale.y * H + inset.h)
// The safe area keeps these beside the canvas labels they go with.
// So a picture of a fixed pixel size sits on an object of scale 0. Position z orders the
// pictures and texts: higher is in front.
class GuiTexture final : public Behaviour {
 public:
  AssetRef<Texture> texture;
  Vector2 pixelInsetPosition;  ///< (px) y up
  Vector2 pixelInsetSize;      ///< (px)
  Color color = Color::white();

  // (px) origin bottom-left, y up, in `area` (the safe area, same origin).
  Rect screenRect(const Rect& area) const;
  void draw(Painter& painter, Vector2 screen, const Rect& area) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench

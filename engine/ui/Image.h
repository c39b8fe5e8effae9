#pragma once
#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"

namespace quench {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when there is none) in its element's rectangle. A filled image
// shows only `fillAmount` of itself: a bar growing from one edge, or a clock-hand sweep.
class Image final : public Graphic {
 public:
  AssetRef<Sprite> sprite;
  // Named like the scene field; it hides Component::type(), so reach that through typeOf<Image>()
  // or a Component reference.
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< Radial360 only
  // Fit the sprite's aspect ratio inside the rectangle, placed by the element's pivot.
  bool preserveAspect = false;

  // 0..1; values outside are clamped on set.
  float fillAmount() const { return clamp01(fillAmount_); }
  void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

  void draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const override;

  // For the type description, which reads and writes the stored amount directly.
  static constexpr float Image::*fillAmountMember() { return &Image::fillAmount_; }

 private:
  void drawRadial(Painter& painter, const Rect& px, const Rect& uv, Color c, float screenHeight) const;
  float fillAmount_ = 1;
};

}  // namespace quench

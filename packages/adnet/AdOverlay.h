#pragma once
// What the player sees of the ad networks: the visible banners, and the ad that covers the
// window (AdSimulator::showing) over everything else, with a close control that appears once
// the ad may be closed and a tap anywhere else that "leaves the application" as a tapped ad
// would. While an ad covers the window it holds the input, so the game underneath sees none
// of the touches, keys or clicks meant for the ad. Add it to the world after the UI and GUI
// systems.
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench::adnet {

class BannerView;

class AdOverlay final : public Subsystem {
 public:
  void lateStep(World& world, float dt) override;
  void renderOver(World& world) override;

  // (px, origin top-left) where the close control is drawn and taken on a screen of `size`.
  static Rect closeRect(Vector2 size);
  // (px, origin top-left) where `banner` is drawn on a screen of `size`. A full-width banner
  // is as high as the screen suits: 32 px up to 400 px of screen height, 50 up to 720, else 90.
  static Rect bannerRect(const BannerView& banner, Vector2 size);

  // (px) what `banners` keep covered along the top and bottom edges of a screen of `size`;
  // every late step hands it to the Screen as its insets, so the menus and the HUD lay out
  // below a top banner instead of under it.
  struct Insets {
    float top = 0;
    float bottom = 0;
  };
  static Insets bannerInsets(const std::vector<const BannerView*>& banners, Vector2 size);
};

}  // namespace quench::adnet

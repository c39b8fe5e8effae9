#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "packages/minimap/MiniMapController.h"

namespace quench::minimap {

// The minimap on the HUD: a UI element (under a Canvas, anchored to a corner) whose rectangle
// the map camera draws into; over that picture it paints a frame and the blips (the player as
// an arrow, enemies as red dots, marked points as dots in their colour). It hands its
// rectangle to the controller every frame, so the map follows the HUD's layout on any screen.
class MiniMapView final : public Graphic {
 public:
  // The map it shows; empty: the controller on the object tagged "MiniMap".
  Ref<MiniMapController> controller;
  float blipSize = 9;       ///< (canvas units) across a dot; the player's arrow is half again as big
  float frameWidth = 3;     ///< (canvas units)
  Color frameColor{0.05f, 0.07f, 0.1f, 0.9f};
  Color playerColor{1, 1, 1, 1};
  Color enemyColor{0.95f, 0.2f, 0.15f, 1};

  MiniMapView() { raycastTarget = false; }

  // The map drawn, or null.
  MiniMapController* map() const;

  void lateUpdate() override;
  void draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const override;
};

}  // namespace quench::minimap

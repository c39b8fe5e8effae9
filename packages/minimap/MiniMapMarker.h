#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace quench::minimap {

// Marks its object as a point on the minimap (a goal, a key, a door), drawn in its colour and
// kept at the map's edge when it lies beyond it. Shown while enabled and active.
class MiniMapMarker : public Behaviour {
 public:
  enum class MarkerColor { Red, Green, Yellow };

  MarkerColor color = MarkerColor::Yellow;

  static Color paintOf(MarkerColor c);
  // The markers shown now in `world`, in the order they were enabled.
  static std::vector<MiniMapMarker*> shownIn(const World& world);

  ~MiniMapMarker() override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench::minimap

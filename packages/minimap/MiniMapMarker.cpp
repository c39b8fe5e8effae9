/*
 * Keeps one process-wide list of enabled markers, which enabling adds to and disabling or
 * destruction removes from. Lookups filter it by world and return a fresh vector of non-owning
 * pointers.
 */
#include "packages/minimap/MiniMapMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench::minimap {

QUENCH_COMPONENT(MiniMapMarker) { type.field("color", &MiniMapMarker::color).names({"Red", "Green", "Yellow"}); }

namespace {
// Every enabled marker of every world, so the map need not walk the scene each frame.
std::vector<MiniMapMarker*>& shown() {
  static std::vector<MiniMapMarker*> markers;
  return markers;
}
}  // namespace

Color MiniMapMarker::paintOf(MarkerColor c) {
  switch (c) {
    case MarkerColor::Red: return {0.93f, 0.16f, 0.12f, 1};
    case MarkerColor::Green: return {0.22f, 0.86f, 0.32f, 1};
    case MarkerColor::Yellow: return {1.0f, 0.84f, 0.1f, 1};
  }
  // Reached only by a value outside the enumerators.
  return Color::white();
}

std::vector<MiniMapMarker*> MiniMapMarker::shownIn(const World& world) {
  std::vector<MiniMapMarker*> out;
  for (MiniMapMarker* m : shown())
    if (&m->world() == &world) out.push_back(m);
  return out;
}

// Erasing an absent pointer does nothing, so this is harmless after onDisable and otherwise
// prevents a dangling entry.
MiniMapMarker::~MiniMapMarker() { std::erase(shown(), this); }

void MiniMapMarker::onEnable() {
  // A repeated enable must not list the marker twice, or it would yield two blips.
  if (std::find(shown().begin(), shown().end(), this) == shown().end()) shown().push_back(this);
}

void MiniMapMarker::onDisable() { std::erase(shown(), this); }

}  // namespace quench::minimap

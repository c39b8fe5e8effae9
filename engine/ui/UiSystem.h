#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace quench {

class Canvas;

// Draws the enabled canvases, through the painter of the world's Screen (engine/gui), and
// runs their event system. Add it to the world after the renderer (the UI draws over the
// scene) and after the GuiSystem (the canvases cover the legacy screen texts; the GUI pass's
// onGUI calls draw over the canvases either way). Without a
// painter nothing is drawn, and without a Screen the screen is 1280x720, but layout, hit
// tests and taps work the same, which is how headless runs and tests use it.
class UiSystem final : public Subsystem {
 public:
  EventSystem& events() { return events_; }
  const EventSystem& events() const { return events_; }

  // Pointers and keys: after the late updates, so a tap's operations run before drawing.
  void lateStep(World& world, float dt) override;
  void render(World& world) override;

  // The enabled root canvases on active objects, in drawing order (sortingOrder, then
  // hierarchy order).
  std::vector<Canvas*> canvases(World& world);
  // Lays out every canvas now.
  const UiLayout& layout(World& world);

  // Called by canvases as they are enabled and disabled.
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  EventSystem events_;
  UiLayout layout_;
  std::vector<Ref<Canvas>> canvases_;
  bool scanned_ = false;  ///< canvases enabled before this system was added have been found
};

}  // namespace quench

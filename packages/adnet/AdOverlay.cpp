#include "packages/adnet/AdOverlay.h"

#include <string>

#include "engine/core/World.h"
#include "engine/screen/Painter.h"
#include "engine/screen/Screen.h"
#include "packages/adnet/AdPresentation.h"
#include "packages/adnet/AdSimulator.h"

namespace quench::adnet {

Rect AdOverlay::closeRect(Vector2 size) { return Rect(size.x - 110, 30, 80, 80); }

void AdOverlay::lateStep(World& world, float /*dt*/) {
  AdSimulator* ads = world.findSystem<AdSimulator>();
  if (!ads || !ads->showing()) return;
  const Input& input = world.input();
  const Vector2 size = Screen::sizeOf(world);
  auto tapped = [&](Vector2 bottomLeft) {
    // Input is y-up from the bottom; the overlay is laid out from the top.
    const Vector2 p{bottomLeft.x, size.y - bottomLeft.y};
    if (closeRect(size).contains(p)) {
      ads->closeShowing();  // refused until the close control is available
    } else {
      ads->clickShowing();
    }
  };
  // The first finger also drives the primary mouse button, so this covers touch too.
  if (input.getMouseButtonDown(0)) tapped(input.mousePosition());
}

void AdOverlay::render(World& world) {
  AdSimulator* ads = world.findSystem<AdSimulator>();
  Painter* painter = Screen::painterOf(world);
  const AdPresentation* ad = ads ? ads->showing() : nullptr;
  if (!painter || !ad) return;
  const Vector2 size = Screen::sizeOf(world);
  const Rect whole(0, 0, size.x, size.y);
  painter->drawImage(whole, nullptr, Rect(0, 0, 1, 1), Color(0.05f, 0.06f, 0.09f, 0.97f));
  painter->drawText(Rect(0, size.y * 0.35f, size.x, 60), adPresentationKindName(ad->kind), 44, Color::white(),
                    TextAlign::MiddleCenter, nullptr);
  painter->drawText(Rect(0, size.y * 0.35f + 70, size.x, 40), "Advertisement (test)", 26,
                    Color(0.7f, 0.75f, 0.8f), TextAlign::MiddleCenter, nullptr);
  if (ads->canClose()) {
    const Rect close = closeRect(size);
    painter->drawImage(close, nullptr, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.85f));
    painter->drawText(close, "X", 48, Color(0.1f, 0.1f, 0.1f), TextAlign::MiddleCenter, nullptr);
  } else {
    const double wait = ad->closeAvailableAt - world.time().unscaledTime;
    painter->drawText(closeRect(size), std::to_string(static_cast<int>(wait) + 1), 36, Color::white(),
                      TextAlign::MiddleCenter, nullptr);
  }
}

}  // namespace quench::adnet

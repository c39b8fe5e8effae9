#include "packages/adnet/AdOverlay.h"

#include <string>

#include "engine/core/World.h"
#include "engine/screen/Painter.h"
#include "engine/screen/Screen.h"
#include "packages/adnet/AdPresentation.h"
#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/BannerView.h"

namespace quench::adnet {

namespace {

const Rect kWholeUv(0, 0, 1, 1);

void drawBanner(Painter& painter, const BannerView& banner, Vector2 screen) {
  const Rect r = AdOverlay::bannerRect(banner, screen);
  painter.drawImage(r, nullptr, kWholeUv, Color(0.97f, 0.97f, 0.95f, 1));
  painter.drawImage(Rect(r.x, r.y + r.height - 2, r.width, 2), nullptr, kWholeUv, Color(0.75f, 0.75f, 0.72f, 1));
  // The "Ad" badge at the left, as networks mark their banners.
  const float badge = r.height * 0.5f;
  const Rect badgeRect(r.x + 8, r.y + (r.height - badge) * 0.5f, badge * 1.5f, badge);
  painter.drawImage(badgeRect, nullptr, kWholeUv, Color(0.98f, 0.73f, 0.1f, 1));
  painter.drawText(badgeRect, "Ad", badge * 0.7f, Color(0.15f, 0.12f, 0.05f), TextAlign::MiddleCenter, nullptr);
  const std::string size = banner.size().fullWidth
                               ? std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height))
                               : std::to_string(banner.size().width) + " x " + std::to_string(banner.size().height);
  painter.drawText(Rect(badgeRect.x + badgeRect.width + 12, r.y, r.width - badgeRect.width - 28, r.height),
                   "Test banner  " + size, r.height * 0.42f, Color(0.2f, 0.22f, 0.25f), TextAlign::MiddleLeft, nullptr);
}

}  // namespace

Rect AdOverlay::closeRect(Vector2 size) { return Rect(size.x - 110, 30, 80, 80); }

Rect AdOverlay::bannerRect(const BannerView& banner, Vector2 size) {
  float w = static_cast<float>(banner.size().width);
  float h = static_cast<float>(banner.size().height);
  if (banner.size().fullWidth) {
    w = size.x;
    h = size.y <= 400 ? 32.0f : size.y <= 720 ? 50.0f : 90.0f;
  }
  float x = (size.x - w) * 0.5f;
  float y = 0;
  switch (banner.position()) {
    case AdPosition::Top: break;
    case AdPosition::Bottom: y = size.y - h; break;
    case AdPosition::TopLeft: x = 0; break;
    case AdPosition::TopRight: x = size.x - w; break;
    case AdPosition::BottomLeft: x = 0, y = size.y - h; break;
    case AdPosition::BottomRight: x = size.x - w, y = size.y - h; break;
    case AdPosition::Center: y = (size.y - h) * 0.5f; break;
  }
  return Rect(x, y, w, h);
}

void AdOverlay::lateStep(World& world, float /*dt*/) {
  AdSimulator* ads = world.findSystem<AdSimulator>();
  if (!ads) return;
  Input& input = world.input();
  if (ads->showing()) {
    const Input::Raw raw = input.raw();
    const Vector2 size = Screen::sizeOf(world);
    // The first finger also drives the primary mouse button, so this covers touch too.
    if (raw.getMouseButtonDown(0)) {
      // Input is y-up from the bottom; the overlay is laid out from the top.
      const Vector2 p{raw.mousePosition().x, size.y - raw.mousePosition().y};
      if (closeRect(size).contains(p)) {
        ads->closeShowing();  // refused until the close control is available
      } else {
        ads->clickShowing();
      }
    }
  }
  // Held from the frame the ad covers the window until every touch on it has come up.
  input.hold(ads->showing() != nullptr);
}

void AdOverlay::renderOver(World& world) {
  AdSimulator* ads = world.findSystem<AdSimulator>();
  Painter* painter = Screen::painterOf(world);
  if (!painter || !ads) return;
  const Vector2 size = Screen::sizeOf(world);
  for (const BannerView* banner : ads->visibleBanners()) drawBanner(*painter, *banner, size);

  const AdPresentation* ad = ads->showing();
  if (!ad) return;
  const Rect whole(0, 0, size.x, size.y);
  painter->drawImage(whole, nullptr, kWholeUv, Color(0.05f, 0.06f, 0.09f, 0.97f));
  painter->drawText(Rect(0, size.y * 0.35f, size.x, 60), adPresentationKindName(ad->kind), 44, Color::white(),
                    TextAlign::MiddleCenter, nullptr);
  painter->drawText(Rect(0, size.y * 0.35f + 70, size.x, 40), "Advertisement (test)", 26, Color(0.7f, 0.75f, 0.8f),
                    TextAlign::MiddleCenter, nullptr);
  if (ads->canClose()) {
    const Rect close = closeRect(size);
    painter->drawImage(close, nullptr, kWholeUv, Color(1, 1, 1, 0.85f));
    painter->drawText(close, "X", 48, Color(0.1f, 0.1f, 0.1f), TextAlign::MiddleCenter, nullptr);
  } else {
    const double wait = ad->closeAvailableAt - world.time().unscaledTime;
    painter->drawText(closeRect(size), std::to_string(static_cast<int>(wait) + 1), 36, Color::white(),
                      TextAlign::MiddleCenter, nullptr);
  }
}

}  // namespace quench::adnet

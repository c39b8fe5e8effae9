#include "packages/adnet/AdOverlay.h"

#include <algorithm>
#include <string>
#include <string_view>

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

// What the player reads as the ad's title.
const char* titleOf(AdPresentation::Kind kind) {
  switch (kind) {
    case AdPresentation::Kind::BannerPage: return "Advertiser's page";
    case AdPresentation::Kind::Interstitial: return "Interstitial";
    case AdPresentation::Kind::RewardedVideo: return "Rewarded video";
    case AdPresentation::Kind::ServiceVideo: return "Video";
  }
  return "Ad";
}

// `text` at `sizePx`, or smaller where it would not fit `width`.
float fitting(const Painter& painter, std::string_view text, float sizePx, float width) {
  const float w = painter.measureText(text, sizePx, nullptr).x;
  return w > width && w > 0 ? sizePx * width / w : sizePx;
}

// The ad over the whole window: the game dimmed behind it, the ad's card in the middle (in the
// background colour the requests ask for), a video's progress, and the close control at the top
// right, counting down until it may be used.
void drawCovering(Painter& painter, const AdPresentation& ad, bool canClose, double now, Vector2 screen) {
  painter.drawImage(Rect(0, 0, screen.x, screen.y), nullptr, kWholeUv, Color(0.02f, 0.03f, 0.06f, 0.84f));

  const float w = std::min(screen.x * 0.62f, 760.0f), h = std::min(screen.y * 0.62f, 420.0f);
  const Rect card((screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h);
  painter.drawImage(card, nullptr, kWholeUv, Color(0.608f, 0.188f, 1.0f, 1));
  const float header = std::max(28.0f, h * 0.12f);
  painter.drawImage(Rect(card.x, card.y, w, header), nullptr, kWholeUv, Color(0.36f, 0.09f, 0.62f, 1));
  const Rect badge(card.x + 10, card.y + header * 0.2f, header * 1.1f, header * 0.6f);
  painter.drawImage(badge, nullptr, kWholeUv, Color(0.98f, 0.73f, 0.1f, 1));
  painter.drawText(badge, "Ad", badge.height * 0.7f, Color(0.15f, 0.12f, 0.05f), TextAlign::MiddleCenter, nullptr);
  painter.drawText(Rect(badge.x + badge.width + 10, card.y, w * 0.6f, header), "Test ad", header * 0.5f,
                   Color(0.9f, 0.85f, 1.0f), TextAlign::MiddleLeft, nullptr);

  const char* title = titleOf(ad.kind);
  const float titleSize = fitting(painter, title, std::min(48.0f, h * 0.16f), w - 40);
  painter.drawText(Rect(card.x, card.y + h * 0.30f, w, titleSize * 1.4f), title, titleSize, Color::white(),
                   TextAlign::MiddleCenter, nullptr);
  const char* tapLine = "Tap to visit the advertiser";
  const float lineSize = fitting(painter, tapLine, std::min(24.0f, h * 0.08f), w - 40);
  painter.drawText(Rect(card.x, card.y + h * 0.30f + titleSize * 1.6f, w, lineSize * 1.5f), tapLine, lineSize,
                   Color(0.93f, 0.88f, 1.0f), TextAlign::MiddleCenter, nullptr);

  const bool video = ad.kind == AdPresentation::Kind::RewardedVideo || ad.kind == AdPresentation::Kind::ServiceVideo;
  if (video && ad.endsAt > ad.shownAt) {
    const float played = static_cast<float>(std::clamp((now - ad.shownAt) / (ad.endsAt - ad.shownAt), 0.0, 1.0));
    const Rect bar(card.x + 20, card.y + h - 28, w - 40, 8);
    painter.drawImage(bar, nullptr, kWholeUv, Color(0.2f, 0.05f, 0.35f, 1));
    painter.drawImage(Rect(bar.x, bar.y, bar.width * played, bar.height), nullptr, kWholeUv, Color::white());
  }

  const Rect close = AdOverlay::closeRect(screen);
  if (canClose) {
    painter.drawImage(close, nullptr, kWholeUv, Color(1, 1, 1, 0.92f));
    painter.drawText(close, "X", 48, Color(0.1f, 0.1f, 0.1f), TextAlign::MiddleCenter, nullptr);
  } else {
    // Not yet: a quiet box with the seconds left, so the player knows where it will be.
    painter.drawImage(close, nullptr, kWholeUv, Color(1, 1, 1, 0.12f));
    const int wait = static_cast<int>(ad.closeAvailableAt - now) + 1;
    painter.drawText(close, std::to_string(std::max(1, wait)), 36, Color::white(), TextAlign::MiddleCenter, nullptr);
  }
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
  const Input::Raw raw = input.raw();
  // The first finger also drives the primary mouse button, so this covers touch too.
  if (raw.getMouseButtonDown(0)) {
    const Vector2 size = Screen::sizeOf(world);
    // Input is y-up from the bottom; the overlay is laid out from the top.
    const Vector2 p{raw.mousePosition().x, size.y - raw.mousePosition().y};
    if (ads->showing()) {
      if (closeRect(size).contains(p)) {
        ads->closeShowing();  // refused until the close control is available
      } else {
        ads->clickShowing();
      }
    } else {
      // A tap on a banner opens the advertiser's page over the window, which then holds the
      // input below like any shown ad; the UI is laid out clear of banners, so nothing under
      // the strip loses a tap.
      for (const BannerView* banner : ads->visibleBanners()) {
        if (!bannerRect(*banner, size).contains(p)) continue;
        ads->clickBanner(*banner);
        break;
      }
    }
  }
  // Held from the frame the ad covers the window until every touch on it has come up.
  input.hold(ads->showing() != nullptr);
  if (Screen* screen = world.findSystem<Screen>()) {
    const Insets in = bannerInsets(ads->visibleBanners(), screen->size());
    screen->setInsets(in.top, in.bottom);
  }
}

AdOverlay::Insets AdOverlay::bannerInsets(const std::vector<const BannerView*>& banners, Vector2 size) {
  // A banner along the top or bottom edge keeps its strip; one elsewhere (centred) covers what
  // it covers, as a banner placed there would in any game.
  Insets in;
  for (const BannerView* banner : banners) {
    const Rect r = bannerRect(*banner, size);
    if (r.y <= 0) in.top = std::max(in.top, r.height);
    else if (r.y + r.height >= size.y) in.bottom = std::max(in.bottom, r.height);
  }
  return in;
}

void AdOverlay::renderOver(World& world) {
  AdSimulator* ads = world.findSystem<AdSimulator>();
  Painter* painter = Screen::painterOf(world);
  if (!painter || !ads) return;
  const Vector2 size = Screen::sizeOf(world);
  for (const BannerView* banner : ads->visibleBanners()) drawBanner(*painter, *banner, size);

  const AdPresentation* ad = ads->showing();
  if (!ad) return;
  drawCovering(*painter, *ad, ads->canClose(), world.time().unscaledTime, size);
}

}  // namespace quench::adnet

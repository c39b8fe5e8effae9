/*
 * Implements a banner as a visibility flag on top of the shared ad loading, with a page that
 * covers the window when tapped.
 */
#include "packages/adnet/BannerView.h"

namespace quench::adnet {

BannerView::BannerView(std::shared_ptr<AdSimulator*> link, std::string adUnitId, AdSize size, AdPosition position)
    : Ad(std::move(link), std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::load(const AdRequest& request) { startLoad(request); }

void BannerView::show() {
  if (!isDestroyed()) shown_ = true;
}

void BannerView::hide() {
  if (!isDestroyed()) shown_ = false;
}

void BannerView::destroy() {
  // Cleared directly, and show() refuses once the banner is destroyed, so the flag stays false.
  shown_ = false;
  markDestroyed();
}

bool BannerView::openPage() {
  if (!isVisible()) return false;
  return present(AdPresentation::Kind::BannerPage, 0,
                 [](Ad& self) { self.onAdLeavingApplication.raise(self, AdEventArgs{}); });
}

}  // namespace quench::adnet

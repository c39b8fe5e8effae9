/*
 * Adds a one-showing rule to the shared ad loading.
 */
#include "packages/adnet/InterstitialAd.h"

namespace quench::adnet {

InterstitialAd::InterstitialAd(std::shared_ptr<AdSimulator*> link, std::string adUnitId)
    : Ad(std::move(link), std::move(adUnitId)) {}

void InterstitialAd::load(const AdRequest& request) { startLoad(request); }

bool InterstitialAd::show() {
  if (!isLoaded() || isDestroyed()) return false;
  if (!present(AdPresentation::Kind::Interstitial, 0)) return false;
  // Used up only after the window accepted it, so a refused show keeps the ad for another try.
  consumeLoaded();
  return true;
}

void InterstitialAd::destroy() { markDestroyed(); }

}  // namespace quench::adnet

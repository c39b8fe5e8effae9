#pragma once
#include "packages/adnet/Ad.h"

namespace quench::adnet {

// A full-screen ad shown between screens of the game. One load gives one showing: once shown
// it is no longer loaded, and closing it does not load another.
class InterstitialAd final : public Ad {
 public:
  // Loads an ad; an interstitial that has one gets a fresh one.
  void load(const AdRequest& request);
  // Covers the window with the loaded ad. False, and nothing happens, when none is loaded,
  // the interstitial is destroyed or another ad covers the window.
  bool show();
  // Releases the ad; later calls do nothing and its pending events never arrive. An ad that
  // covers the window is taken off it without a closed event.
  void destroy();

 private:
  friend class MobileAds;
  InterstitialAd(std::shared_ptr<AdSimulator*> link, std::string adUnitId);
};

}  // namespace quench::adnet

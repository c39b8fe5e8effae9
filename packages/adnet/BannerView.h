#pragma once
#include "packages/adnet/Ad.h"
#include "packages/adnet/AdPosition.h"
#include "packages/adnet/AdSize.h"

namespace quench::adnet {

// A banner at a fixed place on the screen. It is drawn once loaded unless hidden; tapping it
// (AdSimulator::clickBanner) opens its page over the window, raising opening and leaving the
// application, and closing that page raises closed.
class BannerView final : public Ad {
 public:
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  // Loads an ad into the banner; a banner that has an ad gets a fresh one.
  void load(const AdRequest& request);
  void show();
  void hide();
  // Takes the banner off the screen for good. Later calls on it do nothing and its pending
  // events never arrive; the object stays valid for whoever still holds it.
  void destroy();

  bool isShown() const { return shown_; }
  // On screen now: loaded, shown and not destroyed.
  bool isVisible() const { return shown_ && isLoaded() && !isDestroyed(); }

 private:
  friend class MobileAds;
  friend class AdSimulator;
  BannerView(std::shared_ptr<AdSimulator*> link, std::string adUnitId, AdSize size, AdPosition position);
  bool openPage();

  AdSize size_;
  AdPosition position_;
  bool shown_ = true;  ///< a new banner appears as soon as it has an ad
};

}  // namespace quench::adnet

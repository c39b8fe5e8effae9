#pragma once
// A local stand-in for the mobile ad SDK and the monetization service. It answers loads after
// a latency with a seeded fill rate, keeps the ad that covers the window, and delivers every
// event on the main thread in a later frame than the call that caused it (never inside the
// call), from the world's late step. Its clock is the world's unscaled time, so ads go on
// loading and playing while game time is stopped.
//
//   auto& ads = AdSimulator::of(world);
//   ads.mobileAds().initialize(appId);
//   auto banner = ads.mobileAds().createBannerView(unitId, AdSize::smartBanner(), AdPosition::Top);
//   banner->onAdLoaded.add(this, &Menu::bannerLoaded);
//   banner->load(AdRequest::Builder().build());
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"
#include "packages/adnet/AdPresentation.h"
#include "packages/adnet/AdSimulationSettings.h"

namespace quench {
class World;
}

namespace quench::adnet {

class BannerView;
class MobileAds;
class MonetizationService;

class AdSimulator final : public Subsystem {
 public:
  AdSimulator(World& world, AdSimulationSettings settings = {});
  ~AdSimulator() override;
  AdSimulator(const AdSimulator&) = delete;
  AdSimulator& operator=(const AdSimulator&) = delete;

  // The world's simulator. A world without one gets one made from the ads settings file
  // (AdConfig::defaultPath()); if that file cannot be read, the error is logged once and the
  // built-in settings are used.
  static AdSimulator& of(World& world);

  const AdSimulationSettings& settings() const { return settings_; }
  MobileAds& mobileAds() { return *mobileAds_; }
  MonetizationService& monetization() { return *monetization_; }

  // --- the window: what the renderer and UI draw and what the player does ---
  // The ad covering the window, or nullptr.
  const AdPresentation* showing() const { return showing_ ? &showing_->view : nullptr; }
  // The covering ad's close control works now.
  bool canClose() const;
  // The player closes the covering ad. False when nothing covers the window or its close
  // control is not available yet.
  bool closeShowing();
  // The player taps the covering ad, which opens the advertiser's page outside the game.
  bool clickShowing();
  // Banners to draw: loaded, shown and not destroyed, in creation order.
  std::vector<const BannerView*> visibleBanners() const;
  // The player taps a visible banner; its page then covers the window. False if the banner is
  // not visible or another ad covers the window.
  bool clickBanner(const BannerView& banner);

  // Every ad that has covered the window, in order, as it was when shown: what scenario
  // checks and the state dump read to see what the player saw.
  const std::vector<AdPresentation>& history() const { return history_; }

  // Events and answers waiting for a later frame.
  size_t pendingCount() const { return pending_.size(); }

  void lateStep(World& world, float dt) override;
  // {"shown": [{"kind", "frame", and "placement" for the service's videos}], "showing": kind
  // or null}: what the player saw, by placement names only (never an ad-unit identifier).
  const char* dumpName() const override { return "AdSimulator"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  friend class Ad;
  friend class MobileAds;
  friend class MonetizationService;

  // What a shown ad does at each step of its showing; each runs in a later frame.
  struct ShowingHooks {
    std::function<void()> opened;                  ///< the frame after the show
    std::function<void()> playedToEnd;             ///< when a video has played to its end
    std::function<void()> clicked;                 ///< after the player tapped it
    std::function<void(bool playedToEnd)> closed;  ///< after it was closed
  };
  struct Showing {
    AdPresentation view;
    ShowingHooks hooks;
  };
  struct Pending {
    double due = 0;             ///< (s) unscaled time
    uint64_t notBeforeFrame = 0;
    uint64_t sequence = 0;
    std::function<void()> fire;
  };

  // Runs `fire` in the first late step that is both in a later frame and at least `delay`
  // seconds of unscaled time from now.
  void schedule(double delay, std::function<void()> fire);
  double now() const;
  // One fill draw: whether a load finds an ad. `forceFill` (test mode) always does.
  bool drawFill(bool forceFill = false);
  // One latency draw, in seconds.
  double drawLatency();
  // Covers the window with an ad for `length` seconds of play; nullopt if another ad covers it.
  std::optional<uint64_t> present(AdPresentation::Kind kind, std::string adId, double length, ShowingHooks hooks);
  // Takes an ad off the window without any of its events (the ad object was destroyed).
  void dismiss(uint64_t presentationId);
  void closeNow();
  // Ads reach the simulator through this cell, which reads null once the simulator is gone,
  // so an ad object that outlives its world does nothing instead of dangling.
  const std::shared_ptr<AdSimulator*>& link() const { return link_; }

  World* world_;
  AdSimulationSettings settings_;
  Random random_;
  std::shared_ptr<AdSimulator*> link_;
  std::unique_ptr<MobileAds> mobileAds_;
  std::unique_ptr<MonetizationService> monetization_;
  std::optional<Showing> showing_;
  std::vector<AdPresentation> history_;
  uint64_t nextPresentationId_ = 1;
  std::vector<Pending> pending_;
  uint64_t nextSequence_ = 0;
};

}  // namespace quench::adnet

/*
 * Drives an ad through loading, showing and destruction on top of AdSimulator. Loads and showings
 * hand the simulator callbacks wrapped by guarded, which run only while the ad exists and is not
 * destroyed. A generation number ties each load result to the latest request, and presentationId_
 * remembers the showing that dismiss must end.
 */
#include "packages/adnet/Ad.h"

#include <cstdio>

#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/MobileAds.h"

namespace quench::adnet {

Ad::Ad(std::shared_ptr<AdSimulator*> link, std::string adUnitId)
    : link_(std::move(link)), adUnitId_(std::move(adUnitId)) {}

void Ad::startLoad(const AdRequest& request) {
  AdSimulator* sim = simulator();
  if (!sim || destroyed_) return;
  // Loading twice in a row makes generations 1 and 2; when the first result arrives it no longer
  // matches and is dropped without an event.
  const uint64_t generation = ++loadGeneration_;
  loadState_ = LoadState::Loading;
  lastRequest_ = request;
  ++loadCount_;

  // Mistakes of the caller are answered like a network answers them: a failed load with a
  // message, in a later frame.
  std::string failure;
  double latency = 0;
  if (!sim->mobileAds().isInitialized()) {
    failure = "The ad SDK is not initialised: call MobileAds::initialize with the application id before loading ads.";
  } else if (adUnitId_.empty()) {
    failure = "No ad-unit id: give the ad its ad-unit id before loading it.";
  } else {
    // Fill first, then latency: the order of draws is part of what a seed reproduces.
    const bool filled = sim->drawFill();
    // Latency is drawn even when there was no fill, so each request that gets this far uses the
    // same draws and later results stay reproducible.
    latency = sim->drawLatency();
    if (!filled) {
      char text[160];
      std::snprintf(text, sizeof text, "No fill: the ad network had no ad for this request (simulated fill rate %.2f).",
                    static_cast<double>(sim->settings().fillRate));
      failure = text;
    }
  }
  sim->schedule(latency, guarded([generation, failure](Ad& self) {
    if (generation != self.loadGeneration_) return;  // superseded by a later load
    if (failure.empty()) {
      // The state is set before the event, so a handler that reads it already sees the result.
      self.loadState_ = LoadState::Loaded;
      self.onAdLoaded.raise(self, AdEventArgs{});
    } else {
      self.loadState_ = LoadState::Failed;
      AdFailedToLoadEventArgs args;
      args.message = failure;
      self.onAdFailedToLoad.raise(self, args);
    }
  }));
}

void Ad::markDestroyed() {
  if (destroyed_) return;
  // Set before dismiss, so hooks that fire during the dismissal find the ad destroyed and raise
  // nothing. The new generation also retires a pending load.
  destroyed_ = true;
  ++loadGeneration_;
  if (loadState_ != LoadState::Failed) loadState_ = LoadState::Idle;
  dismiss();
}

std::function<void()> Ad::guarded(std::function<void(Ad&)> fn) {
  // The callback holds only a weak reference, so a scheduled load does not prolong the ad's life.
  // The ad must be owned by a shared_ptr; otherwise the reference is empty and its callbacks do
  // nothing.
  std::weak_ptr<Ad> weak = weak_from_this();
  return [weak, fn = std::move(fn)] {
    // Keeps the ad alive while its handlers run, even if one of them lets go of it.
    std::shared_ptr<Ad> self = weak.lock();
    if (self && !self->destroyed_) fn(*self);
  };
}

bool Ad::present(AdPresentation::Kind kind, double length, std::function<void(Ad&)> afterOpening,
                 std::function<void(Ad&)> atEnd) {
  AdSimulator* sim = simulator();
  if (!sim || destroyed_) return false;
  AdSimulator::ShowingHooks hooks;
  hooks.opened = guarded([afterOpening = std::move(afterOpening)](Ad& self) {
    self.onAdOpening.raise(self, AdEventArgs{});
    // A handler of the opening event may destroy the ad, hence the second check.
    if (afterOpening && !self.destroyed_) afterOpening(self);
  });
  if (atEnd) hooks.playedToEnd = guarded(std::move(atEnd));
  hooks.clicked = guarded([](Ad& self) { self.onAdLeavingApplication.raise(self, AdEventArgs{}); });
  hooks.closed = [raiseClosed = guarded([](Ad& self) { self.onAdClosed.raise(self, AdEventArgs{}); })](bool) {
    raiseClosed();
  };
  std::optional<uint64_t> id = sim->present(kind, adUnitId_, length, std::move(hooks));
  // A refused showing leaves presentationId_ as it was.
  if (!id) return false;
  presentationId_ = *id;
  return true;
}

void Ad::dismiss() {
  // An id of 0 means there is no showing to end, so repeated calls do nothing.
  if (AdSimulator* sim = simulator(); sim && presentationId_ != 0) sim->dismiss(presentationId_);
  presentationId_ = 0;
}

}  // namespace quench::adnet

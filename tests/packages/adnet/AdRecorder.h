/*
 * Turns ad events into a flat list that tests can compare. watch() hooks handlers onto an ad, and
 * these append an entry with a short name, the world's current frame and the sender. Tests read
 * the names for order and the entries for timing.
 */
#pragma once
// Test support: records the events of ad objects with the frame each arrived in.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "packages/adnet/Ad.h"
#include "packages/adnet/RewardBasedVideoAd.h"

namespace quench::adnet::testing {

class AdRecorder {
 public:
  struct Entry {
    std::string what;
    uint64_t frame;
    // Tells which ad raised the event; the recorder does not keep that ad alive.
    const Ad* sender;
  };

  explicit AdRecorder(World& world) : world_(world) {}

  // The handlers capture this recorder, so it must stay in place for as long as a watched ad can
  // raise events.
  void watch(Ad& ad) {
    ad.onAdLoaded.add([this](Ad& s, const AdEventArgs&) { note("loaded", s); });
    ad.onAdFailedToLoad.add([this](Ad& s, const AdFailedToLoadEventArgs& a) {
      note("failed", s);
      // Kept in step with the failed entries: the first message belongs to the first failure.
      messages.push_back(a.message);
    });
    ad.onAdOpening.add([this](Ad& s, const AdEventArgs&) { note("opening", s); });
    ad.onAdClosed.add([this](Ad& s, const AdEventArgs&) { note("closed", s); });
    ad.onAdLeavingApplication.add([this](Ad& s, const AdEventArgs&) { note("leaving", s); });
  }
  void watch(RewardBasedVideoAd& video) {
    // The cast picks the overload for plain ads. Without it the call would choose this same
    // function and never end.
    watch(static_cast<Ad&>(video));
    video.onAdStarted.add([this](Ad& s, const AdEventArgs&) { note("started", s); });
    video.onAdRewarded.add([this](Ad& s, const Reward& r) {
      std::ostringstream text;
      text << "rewarded " << r.amount << " " << r.type;
      note(text.str(), s);
    });
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.what);
    return out;
  }
  void clear() {
    entries.clear();
    messages.clear();
  }

  std::vector<Entry> entries;
  std::vector<std::string> messages;

 private:
  void note(std::string what, const Ad& sender) { entries.push_back({std::move(what), world_.time().frameCount, &sender}); }
  World& world_;
};

}  // namespace quench::adnet::testing

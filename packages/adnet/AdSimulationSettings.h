#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quench::adnet {

// How the local stand-in for the ad networks behaves. Read from the ads settings file
// (AdConfig) or filled in by tests; turned into a live simulator by adding an AdSimulator to
// the world.
struct AdSimulationSettings {
  // One of the monetization service's placements.
  struct Placement {
    std::string id;
    // False for content the service can report but not play as an ad.
    bool showable = true;
  };

  uint64_t seed = 1;              ///< fill and latency draws; same seed, same answers
  float loadLatency = 1.0f;       ///< (s of unscaled time) from a load to its answer
  float loadLatencyJitter = 0;    ///< (s) up to this much more, drawn per load
  float fillRate = 1.0f;          ///< 0..1, the share of loads that find an ad
  // Headless runs: a shown ad plays through and closes by itself, one frame after it opened.
  bool closeAtOnce = false;
  float closeDelay = 5.0f;        ///< (s) until the player may close a shown ad; at most 5
  float videoLength = 15.0f;      ///< (s) playing time of a video ad
  std::string rewardType = "reward";
  double rewardAmount = 1;
  std::vector<Placement> placements;

  // The longest the close control of a shown ad may stay unavailable.
  static constexpr float kMaxCloseDelay = 5.0f;  ///< (s)
};

}  // namespace quench::adnet

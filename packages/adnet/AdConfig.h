#pragma once
// The ads settings file (assets/config/ads.json): the primary network's live identifiers and
// its sample identifiers for test mode, the identifiers of the test devices, the monetization
// service's game id and placements, and how the local simulation behaves. Identifiers live
// only in this file, never in code or log lines.
//
//   {
//     "type": "adsConfig",
//     "primary": {
//       "liveIds": {"app": "...", "banner": "...", "interstitial": "...", "rewarded": "..."},
//       "sampleIds": {"app": "...", "banner": "...", "interstitial": "...", "rewarded": "..."},
//       "testDevices": {"galaxyE7": "<32 hex digits>", ..., "placeholder": "<32 hex digits>"}
//     },
//     "secondary": {"gameId": "...", "placements": [{"id": "video", "showable": true}]},
//     "simulation": {"seed": 1, "loadLatency": 1.0, "loadLatencyJitter": 0.0, "fillRate": 1.0,
//                    "closeAtOnce": false, "closeDelay": 5.0, "videoLength": 15.0,
//                    "reward": {"type": "coins", "amount": 10}}
//   }
//
// Every key is optional; a missing one keeps its default. Unknown keys are errors, so that a
// misspelt key does not go unnoticed. "type" names the file for the asset database, which
// loads it as an AdConfigAsset (the ad manager's scene value points at it).
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "packages/adnet/AdSimulationSettings.h"

namespace quench::adnet {

struct AdConfig {
  // The primary network's identifiers of this game, used in live mode.
  std::string liveAppId;
  std::string liveBannerId;
  std::string liveInterstitialId;
  std::string liveRewardedId;
  // The primary network's published sample identifiers, used in test mode.
  std::string sampleAppId;
  std::string sampleBannerId;
  std::string sampleInterstitialId;
  std::string sampleRewardedId;
  // Test-device identifiers (32 hexadecimal digits) by device name; the entry named
  // "placeholder" stands for any device not listed.
  std::map<std::string, std::string, std::less<>> testDevices;
  // The monetization service's identifier of this game.
  std::string secondaryGameId;
  AdSimulationSettings simulation;

  // The test-device id for `deviceName`, else the placeholder's, else empty.
  std::string testDeviceId(std::string_view deviceName) const;

  // assets/config/ads.json in the game's asset folder.
  static std::filesystem::path defaultPath();
  // Parses the file's text. On bad data returns nullopt and sets `error` to one line naming
  // `source`, the JSON pointer and what was expected; identifiers are never quoted in it.
  static std::optional<AdConfig> parse(std::string_view text, std::string_view source, std::string& error);
  // The same for a document already parsed; on bad data sets `pointer` to where and
  // `expected` to what was expected there.
  static std::optional<AdConfig> fromJson(const nlohmann::json& root, std::string& pointer, std::string& expected);
  static std::optional<AdConfig> load(const std::filesystem::path& path, std::string& error);
};

}  // namespace quench::adnet

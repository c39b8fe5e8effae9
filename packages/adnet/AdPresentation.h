#pragma once
#include <cstdint>
#include <string>

namespace quench::adnet {

// The ad that covers the window right now, for the renderer and the UI to draw and for the
// player's close and tap controls. Times are in seconds of the world's unscaled time.
struct AdPresentation {
  enum class Kind {
    BannerPage,     ///< the full-screen page a tapped banner opened
    Interstitial,
    RewardedVideo,  ///< the mobile SDK's rewarded video
    ServiceVideo,   ///< a placement of the monetization service
  };

  uint64_t id = 0;  ///< distinct for every showing
  Kind kind = Kind::Interstitial;
  std::string adId;  ///< the ad-unit id or placement id being shown
  uint64_t frame = 0;  ///< the world's frame count when it was shown
  double shownAt = 0;
  double closeAvailableAt = 0;  ///< the close control works from then on
  double endsAt = 0;            ///< when a video has played to its end
  bool playedToEnd = false;
};

const char* adPresentationKindName(AdPresentation::Kind kind);

}  // namespace quench::adnet

/*
 * Gives each kind of covering ad a short lowercase name.
 */
#include "packages/adnet/AdPresentation.h"

namespace quench::adnet {

const char* adPresentationKindName(AdPresentation::Kind kind) {
  switch (kind) {
    case AdPresentation::Kind::BannerPage: return "banner page";
    case AdPresentation::Kind::Interstitial: return "interstitial";
    case AdPresentation::Kind::RewardedVideo: return "rewarded video";
    case AdPresentation::Kind::ServiceVideo: return "service video";
  }
  // Reached only by a value outside the enumerators listed above.
  return "?";
}

}  // namespace quench::adnet

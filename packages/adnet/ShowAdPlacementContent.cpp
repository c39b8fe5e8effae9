/*
 * Hands a request to play an ad to the simulator's monetization service; without a simulator
 * nothing plays and `finished` is not called.
 */
#include "packages/adnet/ShowAdPlacementContent.h"

#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/MonetizationService.h"

namespace quench::adnet {

void ShowAdPlacementContent::show() { show(nullptr); }

void ShowAdPlacementContent::show(std::function<void(ShowResult)> finished) {
  if (AdSimulator* sim = simulator()) sim->monetization().showPlacement(placementId(), std::move(finished));
}

}  // namespace quench::adnet

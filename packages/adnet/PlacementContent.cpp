/*
 * Answers readiness by asking the live service each time instead of storing it, and reads not
 * ready once the simulator is gone.
 */
#include "packages/adnet/PlacementContent.h"

#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/MonetizationService.h"

namespace quench::adnet {

PlacementContent::PlacementContent(std::shared_ptr<AdSimulator*> link, std::string placementId)
    : link_(std::move(link)), placementId_(std::move(placementId)) {}

bool PlacementContent::isReady() const {
  AdSimulator* sim = simulator();
  return sim && sim->monetization().isReady(placementId_);
}

}  // namespace quench::adnet

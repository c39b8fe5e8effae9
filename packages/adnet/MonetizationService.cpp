/*
 * Keeps a list of placements and the state of each: a fetch makes one ready, a show uses that up,
 * and closing the ad starts the next fetch. initialize() builds the list and starts the first
 * fetches; before it, lookups find nothing. Delayed callbacks carry the placement id and look the
 * entry up again when they run.
 */
#include "packages/adnet/MonetizationService.h"

#include "engine/core/Log.h"
#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/ShowAdPlacementContent.h"

namespace quench::adnet {

MonetizationService::MonetizationService(AdSimulator& simulator) : simulator_(simulator) {}

MonetizationService::~MonetizationService() = default;

void MonetizationService::initialize(std::string gameId, bool testMode) {
  if (initialized_) return;
  // A refused id leaves the service uninitialised, so a later call with a proper id still works.
  if (gameId.empty()) {
    Log::error(
        "MonetizationService::initialize: the game id is empty, so no placement will become ready. Set the "
        "game id of the monetization service.");
    return;
  }
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  initialized_ = true;
  placements_.clear();
  for (const AdSimulationSettings::Placement& p : simulator_.settings().placements) {
    Placement placement;
    placement.id = p.id;
    placement.showable = p.showable;
    // The type of the content object tells callers whether it can be shown.
    if (p.showable)
      placement.content.reset(new ShowAdPlacementContent(simulator_.link(), p.id));
    else
      placement.content.reset(new PlacementContent(simulator_.link(), p.id));
    placements_.push_back(std::move(placement));
  }
  for (const Placement& p : placements_) fetch(p.id);
}

MonetizationService::Placement* MonetizationService::find(std::string_view placementId) {
  for (Placement& p : placements_)
    if (p.id == placementId) return &p;
  return nullptr;
}

const MonetizationService::Placement* MonetizationService::find(std::string_view placementId) const {
  for (const Placement& p : placements_)
    if (p.id == placementId) return &p;
  return nullptr;
}

bool MonetizationService::isReady(std::string_view placementId) const {
  const Placement* p = find(placementId);
  return p && p->ready;
}

std::shared_ptr<PlacementContent> MonetizationService::getPlacementContent(std::string_view placementId) const {
  const Placement* p = find(placementId);
  return p ? p->content : nullptr;
}

// Draws fill and latency at once but applies the result only when the latency has passed. A miss
// fetches again with fresh draws, and going through schedule() puts each retry in a later frame,
// even with zero latency.
void MonetizationService::fetch(const std::string& placementId) {
  const bool filled = simulator_.drawFill(testMode_);
  const double latency = simulator_.drawLatency();
  simulator_.schedule(latency, [this, placementId, filled] {
    Placement* p = find(placementId);
    if (!p || p->ready || p->showing) return;
    if (filled)
      p->ready = true;
    else
      fetch(placementId);  // the service keeps trying in the background
  });
}

void MonetizationService::showPlacement(const std::string& placementId, std::function<void(ShowResult)> finished) {
  Placement* p = find(placementId);
  // Failure is reported through the queue too, so finished does not run inside this call.
  auto fail = [&] {
    if (finished) simulator_.schedule(0, [finished] { finished(ShowResult::Failed); });
  };
  if (!p || !p->ready || !p->showable) return fail();
  AdSimulator::ShowingHooks hooks;
  hooks.closed = [this, placementId, finished](bool playedToEnd) {
    // The caller hears the result before the next fetch starts, so the placement still reads not
    // ready inside finished.
    if (finished) finished(playedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    if (Placement* shown = find(placementId)) {
      shown->showing = false;
      fetch(placementId);
    }
  };
  if (!simulator_.present(AdPresentation::Kind::ServiceVideo, placementId, simulator_.settings().videoLength,
                          std::move(hooks)))
    return fail();
  // Changed only once the window is won: a refused show leaves the content ready for another try.
  p->ready = false;
  p->showing = true;
}

}  // namespace quench::adnet

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/adnet/PlacementContent.h"
#include "packages/adnet/ShowResult.h"

namespace quench::adnet {

class AdSimulator;

// The ad network's monetization service: initialised with a game id, it fetches content for
// each of its placements in the background (the placements come from the settings) and keeps
// fetching after a miss. A placement reads ready once its content has arrived; showing uses
// the content up and the next fetch starts when the ad closes. Reached through
// AdSimulator::monetization(). The game id is kept, never logged.
class MonetizationService {
 public:
  ~MonetizationService();
  MonetizationService(const MonetizationService&) = delete;
  MonetizationService& operator=(const MonetizationService&) = delete;

  // Starts fetching for every placement. In test mode every fetch finds content. A second
  // call changes nothing; an empty game id is refused with an error line.
  void initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  // False for an unknown placement and before initialisation.
  bool isReady(std::string_view placementId) const;
  // The placement's content, the same object every time; null for an unknown placement or
  // before initialisation.
  std::shared_ptr<PlacementContent> getPlacementContent(std::string_view placementId) const;

 private:
  friend class AdSimulator;
  friend class ShowAdPlacementContent;
  struct Placement {
    std::string id;
    bool showable = true;
    bool ready = false;
    bool showing = false;
    std::shared_ptr<PlacementContent> content;
  };

  explicit MonetizationService(AdSimulator& simulator);
  Placement* find(std::string_view placementId);
  const Placement* find(std::string_view placementId) const;
  // One background fetch: after a latency the placement is ready, or the fetch starts again.
  void fetch(const std::string& placementId);
  void showPlacement(const std::string& placementId, std::function<void(ShowResult)> finished);

  AdSimulator& simulator_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<Placement> placements_;
};

}  // namespace quench::adnet

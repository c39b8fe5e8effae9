#pragma once
#include <functional>

#include "packages/adnet/PlacementContent.h"
#include "packages/adnet/ShowResult.h"

namespace quench::adnet {

// Placement content that is an ad the service can play over the window.
class ShowAdPlacementContent final : public PlacementContent {
 public:
  // Plays the ad if the placement is ready and nothing else covers the window.
  void show();
  // The same, and `finished` learns in a later frame how it ended: failed (not ready, or the
  // window was covered), skipped (closed before its end) or finished.
  void show(std::function<void(ShowResult)> finished);

 private:
  friend class MonetizationService;
  using PlacementContent::PlacementContent;
};

}  // namespace quench::adnet

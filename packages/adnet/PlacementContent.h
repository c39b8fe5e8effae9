#pragma once
#include <memory>
#include <string>

namespace quench::adnet {

class AdSimulator;

// What the monetization service holds for one placement. Only content that is a showable ad
// (ShowAdPlacementContent) can be shown; other content is reported but not playable:
//
//   auto content = service.getPlacementContent("video");
//   if (auto* ad = dynamic_cast<ShowAdPlacementContent*>(content.get())) ad->show();
class PlacementContent {
 public:
  virtual ~PlacementContent() = default;
  PlacementContent(const PlacementContent&) = delete;
  PlacementContent& operator=(const PlacementContent&) = delete;

  const std::string& placementId() const { return placementId_; }
  // The placement has content ready to show now.
  bool isReady() const;

 protected:
  PlacementContent(std::shared_ptr<AdSimulator*> link, std::string placementId);
  // Null once the world and its simulator are gone.
  AdSimulator* simulator() const { return link_ ? *link_ : nullptr; }

 private:
  friend class MonetizationService;
  std::shared_ptr<AdSimulator*> link_;
  std::string placementId_;
};

}  // namespace quench::adnet

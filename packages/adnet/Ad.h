#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "packages/adnet/AdEventArgs.h"
#include "packages/adnet/AdFailedToLoadEventArgs.h"
#include "packages/adnet/AdPresentation.h"
#include "packages/adnet/AdRequest.h"

namespace quench::adnet {

class AdSimulator;

// What the banner view, the interstitial and the rewarded video share: an ad-unit id, a load
// that answers in a later frame, and the five events every ad of the mobile SDK raises. Every
// handler receives the ad that raised the event (its sender) and the event's arguments:
//
//   void HandleAdLoaded(Ad& sender, const AdEventArgs& args);
//
// Made only by MobileAds, which hands them out as shared pointers.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  enum class LoadState { Idle, Loading, Loaded, Failed };

  virtual ~Ad() = default;
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }
  LoadState loadState() const { return loadState_; }
  bool isLoaded() const { return loadState_ == LoadState::Loaded; }
  bool isDestroyed() const { return destroyed_; }
  // The request of the latest load, to check what the game asked for.
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }
  // Loads asked for since creation, the ignored ones on a destroyed ad excluded.
  int loadCount() const { return loadCount_; }

  Event<Ad&, const AdEventArgs&> onAdLoaded;
  Event<Ad&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
  Event<Ad&, const AdEventArgs&> onAdOpening;
  Event<Ad&, const AdEventArgs&> onAdClosed;
  Event<Ad&, const AdEventArgs&> onAdLeavingApplication;

 protected:
  Ad(std::shared_ptr<AdSimulator*> link, std::string adUnitId);

  // Null once the world and its simulator are gone.
  AdSimulator* simulator() const { return link_ ? *link_ : nullptr; }
  void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
  // Starts a load; a load already on its way is superseded and never answers.
  void startLoad(const AdRequest& request);
  // The loaded ad is used up by showing it.
  void consumeLoaded() { loadState_ = LoadState::Idle; }
  // Marks the ad destroyed: nothing it still had on its way reaches the handlers.
  void markDestroyed();
  // A call of `fn` on this ad, fit to run in a later frame: it does nothing if the ad has been
  // freed or destroyed in between.
  std::function<void()> guarded(std::function<void(Ad&)> fn);
  // Covers the window with this ad for `length` seconds of play. In the next frame the opening
  // event is raised, then `afterOpening`; `atEnd` runs when the ad has played to its end; a tap
  // raises the leaving event and the close the closed event. False, and nothing happens, if
  // another ad covers the window.
  bool present(AdPresentation::Kind kind, double length, std::function<void(Ad&)> afterOpening = {},
               std::function<void(Ad&)> atEnd = {});
  // Takes this ad's showing off the window without further events.
  void dismiss();

 private:
  std::shared_ptr<AdSimulator*> link_;
  std::string adUnitId_;
  LoadState loadState_ = LoadState::Idle;
  bool destroyed_ = false;
  uint64_t loadGeneration_ = 0;
  uint64_t presentationId_ = 0;  ///< this ad's latest showing on the window
  std::optional<AdRequest> lastRequest_;
  int loadCount_ = 0;
};

}  // namespace quench::adnet

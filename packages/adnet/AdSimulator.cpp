/*
 * Drives simulated ads from two pieces of state: a queue of delayed callbacks and one slot for the
 * ad covering the window. present() fills the slot and queues the opening and end-of-play steps,
 * while closeNow() empties it and queues the closed step. lateStep() takes the due callbacks out
 * of the queue and runs them, and they may schedule more. Fill and latency draws share one random
 * stream, so the order of loads affects their results.
 */
#include "packages/adnet/AdSimulator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "packages/adnet/AdConfig.h"
#include "packages/adnet/BannerView.h"
#include "packages/adnet/MobileAds.h"
#include "packages/adnet/MonetizationService.h"

namespace quench::adnet {

// Member order matters: the random stream reads settings_, and MobileAds asks for link_ while it
// is being built, so both must be ready first.
AdSimulator::AdSimulator(World& world, AdSimulationSettings settings)
    : world_(&world),
      settings_(std::move(settings)),
      random_(settings_.seed),
      link_(std::make_shared<AdSimulator*>(this)),
      mobileAds_(new MobileAds(*this)),
      monetization_(new MonetizationService(*this)) {}

AdSimulator::~AdSimulator() {
  // Ad objects held elsewhere go quiet from here on.
  *link_ = nullptr;
  // Waiting callbacks hold raw pointers to this simulator and its services, so they are dropped
  // unfired.
  pending_.clear();
}

AdSimulator& AdSimulator::of(World& world) {
  if (AdSimulator* existing = world.findSystem<AdSimulator>()) return *existing;
  AdSimulationSettings settings;
  std::string error;
  if (std::optional<AdConfig> config = AdConfig::load(AdConfig::defaultPath(), error))
    settings = config->simulation;
  else
    Log::error(error + " The ad simulation runs on its built-in settings.");
  return world.addSystem<AdSimulator>(world, std::move(settings));
}

double AdSimulator::now() const { return world_->time().unscaledTime; }

// An empty callback is ignored, so hooks left unset can be passed straight in. A zero delay given
// in frame 10 fires in frame 11 at the earliest.
void AdSimulator::schedule(double delay, std::function<void()> fire) {
  if (!fire) return;
  Pending p;
  p.due = now() + std::max(0.0, delay);
  p.notBeforeFrame = world_->time().frameCount + 1;
  p.sequence = nextSequence_++;
  p.fire = std::move(fire);
  pending_.push_back(std::move(p));
}

bool AdSimulator::drawFill(bool forceFill) {
  // One draw per load whatever the rate, so changing the rate does not shift later draws.
  const float roll = random_.value();
  if (forceFill || settings_.fillRate >= 1.0f) return true;
  if (settings_.fillRate <= 0.0f) return false;
  return roll < settings_.fillRate;
}

double AdSimulator::drawLatency() {
  double latency = std::max(0.0f, settings_.loadLatency);
  // Without jitter there is no draw at all, so turning it on shifts the fill draws that follow.
  if (settings_.loadLatencyJitter > 0) latency += random_.range(0.0f, settings_.loadLatencyJitter);
  return latency;
}

std::optional<uint64_t> AdSimulator::present(AdPresentation::Kind kind, std::string adId, double length,
                                             ShowingHooks hooks) {
  if (showing_) return std::nullopt;
  const double t = now();
  const double played = settings_.closeAtOnce ? 0.0 : std::max(0.0, length);
  Showing s;
  s.view.id = nextPresentationId_++;
  s.view.kind = kind;
  s.view.adId = std::move(adId);
  s.view.frame = world_->time().frameCount;
  s.view.shownAt = t;
  // For a 15 s video shown at 100 with a close delay of 8, the clamp gives 105 here and the end
  // falls at 115.
  s.view.closeAvailableAt = t + std::clamp(settings_.closeDelay, 0.0f, AdSimulationSettings::kMaxCloseDelay);
  s.view.endsAt = t + played;
  s.hooks = std::move(hooks);
  const uint64_t id = s.view.id;
  schedule(0, s.hooks.opened);
  // Scheduled after the opening, so with no playing time it still comes second.
  schedule(played, [this, id] {
    // The ad may have been closed or dismissed by now and another may hold the slot; the id tells
    // them apart.
    if (!showing_ || showing_->view.id != id || showing_->view.playedToEnd) return;
    showing_->view.playedToEnd = true;
    // Calls a copy, since the handler may empty the slot and destroy the stored hook while it
    // runs. The next line checks the slot again for the same reason.
    if (auto atEnd = showing_->hooks.playedToEnd) atEnd();
    if (settings_.closeAtOnce && showing_ && showing_->view.id == id) closeNow();
  });
  // Copied before the move below, and not updated when the video ends.
  history_.push_back(s.view);
  showing_ = std::move(s);
  return id;
}

void AdSimulator::dismiss(uint64_t presentationId) {
  if (showing_ && showing_->view.id == presentationId) showing_.reset();
}

bool AdSimulator::canClose() const { return showing_ && now() >= showing_->view.closeAvailableAt - 1e-9; }

bool AdSimulator::closeShowing() {
  if (!canClose()) return false;
  closeNow();
  return true;
}

// Needs an ad in the slot. The slot is emptied now and the closed hook runs in a later frame, so
// its handler can already present another ad.
void AdSimulator::closeNow() {
  Showing s = std::move(*showing_);
  showing_.reset();
  if (s.hooks.closed) schedule(0, [closed = std::move(s.hooks.closed), played = s.view.playedToEnd] { closed(played); });
}

bool AdSimulator::clickShowing() {
  if (!showing_) return false;
  schedule(0, showing_->hooks.clicked);
  return true;
}

std::vector<const BannerView*> AdSimulator::visibleBanners() const {
  std::vector<const BannerView*> out;
  for (const auto& banner : mobileAds_->banners())
    if (banner->isVisible()) out.push_back(banner.get());
  return out;
}

bool AdSimulator::clickBanner(const BannerView& banner) {
  if (showing_) return false;
  // Only a banner of this simulator's own can be tapped; the look-up also gives the banner to
  // open without casting away the view the window draws from.
  for (const auto& own : mobileAds_->banners())
    if (own.get() == &banner) return own->openPage();
  return false;
}

void AdSimulator::dumpState(nlohmann::json& out) const {
  nlohmann::json shown = nlohmann::json::array();
  for (const AdPresentation& p : history_) {
    nlohmann::json entry{{"kind", adPresentationKindName(p.kind)}, {"frame", p.frame}};
    // Placement names are the game's own; ad-unit identifiers stay out of dumps.
    if (p.kind == AdPresentation::Kind::ServiceVideo) entry["placement"] = p.adId;
    shown.push_back(std::move(entry));
  }
  out = {{"shown", std::move(shown)},
         {"showing", showing_ ? nlohmann::json(adPresentationKindName(showing_->view.kind)) : nlohmann::json()}};
}

void AdSimulator::lateStep(World& world, float /*dt*/) {
  if (pending_.empty()) return;
  const double t = now();
  const uint64_t frame = world.time().frameCount;
  // Take out what is due first: whatever the handlers schedule goes to a later frame.
  std::vector<Pending> due;
  auto notDue = [&](const Pending& p) { return p.notBeforeFrame > frame || p.due > t + 1e-9; };
  auto split = std::stable_partition(pending_.begin(), pending_.end(), notDue);
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  // Erased before anything fires, because handlers push into pending_ and would invalidate split.
  pending_.erase(split, pending_.end());
  // One step can find several callbacks due: one due at 2.0 runs before one due at 2.5, and equal
  // times keep the order of scheduling.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Pending& p : due) p.fire();
}

}  // namespace quench::adnet

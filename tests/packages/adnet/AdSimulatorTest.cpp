/*
 * Checks the ad simulator: when events arrive, how long an ad must stay, that one ad at a time
 * covers the window, what the state dump shows, and that a seed repeats its results. Tests built
 * on the fixture adjust settings, call start(), then initialize the network before loading. They
 * advance time by frames and read the recorder or the simulator. The last tests make their own
 * world to control its seed, its lifetime or how the simulator is created.
 */
#include "packages/adnet/AdSimulator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "packages/adnet/AdConfig.h"
#include "packages/adnet/ShowAdPlacementContent.h"
#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

using Names = std::vector<std::string>;

// The settings member is read by start(), so tests change it before that call.
class AdSimulatorTest : public testing::AdTest {};

// Loads an interstitial from inside a frame update and shows it once loaded, noting the frames.
class AdCaller : public Behaviour {
 public:
  std::shared_ptr<InterstitialAd> ad;
  uint64_t loadFrame = 0, showFrame = 0;
  // Calls from inside update, where game code would, so that an answer in the same frame would
  // show up as an entry for frame 3 or 6.
  void update() override {
    const uint64_t f = world().time().frameCount;
    if (f == 3) {
      loadFrame = f;
      ad->load(AdRequest());
    }
    if (f == 6 && ad->isLoaded()) {
      showFrame = f;
      ad->show();
    }
  }
};

// With zero latency the answer could come at once, yet a load in frame 3 is answered in frame 4
// and a show in frame 6 is reported in frame 7. Callers can thus count on no handler running
// inside their own call.
TEST_F(AdSimulatorTest, EventsArriveInALaterFrameThanTheCallEvenWithNoLatency) {
  settings.loadLatency = 0;
  start();
  ads().initialize("app-id");
  auto& caller = h.object("caller").addComponent<AdCaller>();
  caller.ad = ads().createInterstitial("interstitial-unit");
  rec.watch(*caller.ad);
  frames(8);
  ASSERT_EQ(rec.names(), (Names{"loaded", "opening"}));
  EXPECT_EQ(rec.entries[0].frame, 4u) << "loaded in frame 3, answered in frame 4";
  EXPECT_EQ(caller.showFrame, 6u);
  EXPECT_EQ(rec.entries[1].frame, 7u);
}

TEST_F(AdSimulatorTest, TheClockIsUnscaledTimeSoAdsGoOnWhileGameTimeStands) {
  start();
  ads().initialize("app-id");
  // Stops scaled time before the load, so both the load latency and the close delay have to run on
  // the unscaled clock.
  h.time().timeScale = 0;
  auto ad = ads().createInterstitial("interstitial-unit");
  rec.watch(*ad);
  ad->load(AdRequest());
  frames(5);
  EXPECT_EQ(rec.names(), Names{"loaded"});
  ASSERT_TRUE(ad->show());
  frames(20);
  EXPECT_TRUE(sim->closeShowing()) << "the close delay counts real seconds";
}

// A delay of 30 is cut to 5. The ad still refuses to close after 49 frames and gives way on the
// 50th, so the fixture's frames are a tenth of a second.
TEST_F(AdSimulatorTest, TheCloseControlComesWithinFiveSecondsWhateverTheSettingsSay) {
  settings.closeDelay = 30;
  start();
  ads().initialize("app-id");
  auto ad = ads().createInterstitial("interstitial-unit");
  ad->load(AdRequest());
  frames(5);
  ASSERT_TRUE(ad->show());
  EXPECT_DOUBLE_EQ(sim->showing()->closeAvailableAt - sim->showing()->shownAt, 5.0);
  frames(49);
  EXPECT_FALSE(sim->closeShowing());
  frames(1);
  EXPECT_TRUE(sim->closeShowing());
}

TEST_F(AdSimulatorTest, OneAdCoversTheWindowAcrossBothNetworks) {
  // Keeps the rewarded video up, so that it is still covering the window when the other network
  // asks to show.
  settings.closeAtOnce = false;
  start();
  ads().initialize("app-id");
  sim->monetization().initialize("game-id", false);
  ads().rewardBasedVideo().load(AdRequest(), "rewarded-unit");
  frames(5);
  ASSERT_TRUE(ads().rewardBasedVideo().show());
  auto content = std::dynamic_pointer_cast<ShowAdPlacementContent>(sim->monetization().getPlacementContent("video"));
  ASSERT_TRUE(content);
  ASSERT_TRUE(content->isReady());
  std::vector<ShowResult> results;
  content->show([&](ShowResult r) { results.push_back(r); });
  // Even a refusal is not reported inside show(); the Failed result arrives with the next frame.
  EXPECT_TRUE(results.empty());
  frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_TRUE(content->isReady()) << "a refused show does not use the placement up";
  EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::RewardedVideo);
}

// What the player saw, for a dump: each covering ad with the frame it came in, the service's
// placement by name, and never an ad-unit identifier.
TEST_F(AdSimulatorTest, TheDumpListsEveryAdThatCoveredTheWindowWithItsFrame) {
  start();
  ads().initialize("app-id");
  sim->monetization().initialize("game-id", false);
  auto interstitial = ads().createInterstitial("secret-interstitial-unit");
  interstitial->load(AdRequest());
  frames(5);
  ASSERT_TRUE(interstitial->show());
  // Taken right after show() with no frame between, so the dump must hold the frame of the call
  // and not that of the later opening event.
  const uint64_t first = frame();
  nlohmann::json covered;
  sim->dumpState(covered);
  EXPECT_EQ(covered["showing"], "interstitial");
  frames(25);
  // The interstitial has to be closed before the placement can show. It still stays in the dump's
  // list, since that is a history, while "showing" names the current ad.
  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  auto content = std::dynamic_pointer_cast<ShowAdPlacementContent>(sim->monetization().getPlacementContent("video"));
  ASSERT_TRUE(content);
  content->show();
  const uint64_t second = frame();
  frames(1);

  nlohmann::json d;
  sim->dumpState(d);
  EXPECT_EQ(d, (nlohmann::json{{"shown",
                                 {{{"kind", "interstitial"}, {"frame", first}},
                                  {{"kind", "service video"}, {"frame", second}, {"placement", "video"}}}},
                                {"showing", "service video"}}));
  // The unit name given above contains the word secret, so any trace of it in the dump would be
  // found here.
  EXPECT_EQ(d.dump().find("secret"), std::string::npos);
}

// The outcome and arrival frame of each of 40 loads in a world seeded `seed`.
std::vector<std::pair<std::string, uint64_t>> loadHistory(uint64_t seed) {
  quench::testing::Harness h;
  AdSimulationSettings s;
  s.seed = seed;
  s.fillRate = 0.5f;
  s.loadLatency = 0.2f;
  s.loadLatencyJitter = 0.6f;
  auto& sim = h.world().addSystem<AdSimulator>(h.world(), s);
  sim.mobileAds().initialize("app-id");
  testing::AdRecorder rec(h.world());
  // Holds the ads until their answers are in; nothing else here keeps them.
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 40; ++i) {
    ads.push_back(sim.mobileAds().createInterstitial("interstitial-unit"));
    rec.watch(*ads.back());
    ads.back()->load(AdRequest());
  }
  // Ten steps of 0.1 s give one second, enough for the latency of 0.2 s with its jitter. The count
  // of 40 below confirms that no load is left unanswered.
  h.frames(10, 0.1f);
  std::vector<std::pair<std::string, uint64_t>> out;
  for (const auto& e : rec.entries) out.emplace_back(e.what, e.frame);
  EXPECT_EQ(out.size(), 40u);
  return out;
}

// Both the outcome and the frame of each load must match for equal seeds, and seed 12 must differ
// from 11 somewhere. About 20 of 40 loads are expected to fill, so the bounds of 5 and 35 are wide
// and only catch a fill rate that is ignored.
TEST(AdSimulatorDeterminismTest, TheSameSeedGivesTheSameFillsAndLatencies) {
  const auto a = loadHistory(11);
  EXPECT_EQ(a, loadHistory(11));
  EXPECT_NE(a, loadHistory(12));
  int filled = 0;
  for (const auto& [what, frame] : a) filled += what == "loaded";
  EXPECT_GT(filled, 5) << "a fill rate of 0.5 fills some";
  EXPECT_LT(filled, 35) << "and misses some";
}

// The harness and its world die at the end of the inner block while the three shared pointers live
// on. The calls after it must do nothing instead of reaching into the dead world.
TEST(AdSimulatorLifetimeTest, AdsThatOutliveTheirWorldDoNothing) {
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<PlacementContent> content;
  {
    quench::testing::Harness h;
    AdSimulationSettings s;
    s.placements = {{"video", true}};
    auto& sim = h.world().addSystem<AdSimulator>(h.world(), s);
    sim.mobileAds().initialize("app-id");
    sim.monetization().initialize("game-id", true);
    banner = sim.mobileAds().createBannerView("banner-unit", AdSize::banner(), AdPosition::Top);
    interstitial = sim.mobileAds().createInterstitial("interstitial-unit");
    banner->load(AdRequest());
    interstitial->load(AdRequest());
    content = sim.monetization().getPlacementContent("video");
    h.frames(20, 0.1f);
    // Proves the ad was ready while the world lived, so the refused show below comes from the
    // missing world and not from a missing load.
    ASSERT_TRUE(interstitial->isLoaded());
  }
  banner->load(AdRequest());
  banner->destroy();
  EXPECT_FALSE(interstitial->show());
  interstitial->load(AdRequest());
  EXPECT_FALSE(content->isReady());
  // The callback fails the test if it ever runs, so the show must end without reporting a result.
  static_cast<ShowAdPlacementContent&>(*content).show([](ShowResult) { ADD_FAILURE() << "no world to call back from"; });
}

// The first call to of() adds a simulator to the world and the second must return that same
// object. Its settings are compared with a separate load of the default file.
TEST(AdSimulatorOfTest, AWorldWithoutOneGetsOneMadeFromTheSettingsFile) {
  quench::testing::Harness h;
  std::string error;
  std::optional<AdConfig> config = AdConfig::load(AdConfig::defaultPath(), error);
  ASSERT_TRUE(config) << error;
  AdSimulator& sim = AdSimulator::of(h.world());
  EXPECT_EQ(&AdSimulator::of(h.world()), &sim);
  EXPECT_EQ(sim.settings().fillRate, config->simulation.fillRate);
  EXPECT_EQ(sim.settings().placements.size(), config->simulation.placements.size());
  EXPECT_FALSE(h.log().hasErrors());
}

}  // namespace
}  // namespace quench::adnet

/*
 * Checks a service that offers content by placement name: when content becomes ready, how a
 * showing ends, and when the next content is fetched. A test initialises the service, runs frames
 * until the latency has passed, then shows a placement and acts as the player through the
 * simulator. The endings are table-driven, with one row for each combination of settings and
 * player action. Results reach the finish callback in a later frame than the show() call.
 */
#include "packages/adnet/MonetizationService.h"

#include <gtest/gtest.h>

#include "packages/adnet/ShowAdPlacementContent.h"
#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

class MonetizationServiceTest : public testing::AdTest {
 protected:
  MonetizationService& service() { return sim->monetization(); }
  // The service must be initialised and the placement must be of the showable kind. The local
  // handle ends with the call, so the reference relies on another owner keeping the content alive.
  ShowAdPlacementContent& showable(std::string_view placement) {
    auto content = std::dynamic_pointer_cast<ShowAdPlacementContent>(service().getPlacementContent(placement));
    EXPECT_TRUE(content) << placement;
    return *content;
  }
};

TEST_F(MonetizationServiceTest, PlacementsBecomeReadyAfterTheLatency) {
  start();
  EXPECT_FALSE(service().isReady("video"));
  EXPECT_EQ(service().getPlacementContent("video"), nullptr) << "nothing before initialisation";
  service().initialize("game-id", false);
  EXPECT_EQ(service().gameId(), "game-id");
  EXPECT_FALSE(service().testMode());
  EXPECT_FALSE(service().isReady("video"));
  frames(4);
  EXPECT_FALSE(service().isReady("video"));
  frames(1);
  EXPECT_TRUE(service().isReady("video"));
  EXPECT_TRUE(service().isReady("rewardedVideo"));
  EXPECT_EQ(service().getPlacementContent("video"), service().getPlacementContent("video")) << "one object";

  EXPECT_FALSE(service().isReady("banner")) << "not a placement of this game";
  EXPECT_EQ(service().getPlacementContent("banner"), nullptr);
  frames(50);
  EXPECT_FALSE(service().isReady("banner"));
}

TEST_F(MonetizationServiceTest, AtFillRateZeroOnlyTestModeBecomesReady) {
  settings.fillRate = 0;
  for (bool testMode : {false, true}) {
    SCOPED_TRACE(testMode ? "test mode" : "live");
    // Each mode gets a world of its own instead of the fixture's, because a service keeps its
    // first initialize() and could not switch modes afterwards.
    quench::testing::Harness world;
    auto& s = world.world().addSystem<AdSimulator>(world.world(), settings);
    s.monetization().initialize("game-id", testMode);
    world.frames(100, kFrame);
    EXPECT_EQ(s.monetization().isReady("video"), testMode);
    // Two pending entries for the two placements in the settings, still unanswered after 100
    // frames, or 10 s.
    EXPECT_EQ(s.pendingCount(), testMode ? 0u : 2u) << "live keeps fetching in the background";
  }
}

// How a showing ends for each way the player or the settings end it.
struct ShowCase {
  const char* name;
  // Passed on to the simulator's settings: the ad then ends without a player.
  bool closeAtOnce;
  // False shows the placement in the same frame as initialize(), before its content has arrived.
  bool waitUntilReady;
  float closeAfter;  ///< (s) the player closes the ad this long after it opened; < 0: never
  ShowResult expected;
};

// The video lasts 3 s and can be closed after 2 s, so closing at 3.0 s counts as finished and at
// 2.0 s as skipped. The first and last rows need no player: one closes by itself, the other never
// opens.
const ShowCase kShowCases[] = {
    {"headless run", true, true, -1, ShowResult::Finished},
    {"watched to the end", false, true, 3.0f, ShowResult::Finished},
    {"closed before the end", false, true, 2.0f, ShowResult::Skipped},
    {"not ready yet", false, false, -1, ShowResult::Failed},
};

// The fixture already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MonetizationShowTest : public MonetizationServiceTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(MonetizationShowTest, TheFinishCallbackLearnsHowItEndedInALaterFrame) {
  const ShowCase& c = GetParam();
  settings.closeAtOnce = c.closeAtOnce;
  start();
  service().initialize("game-id", false);
  if (c.waitUntilReady) frames(5);
  std::vector<std::pair<ShowResult, uint64_t>> results;
  // The frame is stored with the result to prove that the answer came later than the call.
  showable("video").show([&](ShowResult r) { results.emplace_back(r, frame()); });
  const uint64_t shownIn = frame();
  EXPECT_TRUE(results.empty()) << "never inside the call";
  if (c.closeAfter >= 0) {
    ASSERT_NE(sim->showing(), nullptr);
    EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::ServiceVideo);
    EXPECT_EQ(sim->showing()->adId, "video");
    EXPECT_FALSE(service().isReady("video")) << "showing uses the content up";
    // Adding a half rounds to the nearest frame, since the cast truncates: 3.0 / 0.1 may come out
    // just below 30 and would otherwise give 29.
    frames(static_cast<int>(c.closeAfter / kFrame + 0.5f));
    ASSERT_TRUE(sim->closeShowing());
  }
  frames(3);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, c.expected);
  EXPECT_GT(results[0].second, shownIn);
  EXPECT_EQ(sim->showing(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, MonetizationShowTest, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a test name, so
                           // "not ready yet" becomes "not_ready_yet".
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(MonetizationServiceTest, AShowingWithoutCallbackFetchesTheNextContentWhenItCloses) {
  start();
  service().initialize("game-id", false);
  frames(5);
  showable("video").show();
  ASSERT_NE(sim->showing(), nullptr);
  EXPECT_TRUE(service().isReady("rewardedVideo")) << "placements are independent";
  frames(20);
  ASSERT_TRUE(sim->closeShowing());
  // The new content is expected in the sixth frame after closeShowing(), one later than after a
  // plain initialize().
  frames(5);
  EXPECT_FALSE(service().isReady("video"));
  frames(1);
  EXPECT_TRUE(service().isReady("video")) << "fetched again 0.5 s after the close";
}

TEST_F(MonetizationServiceTest, ContentThatIsNotAShowableAdCannotBeShown) {
  // The false makes this placement one whose content is not showable. It becomes ready all the
  // same, so readiness alone does not tell a caller that it can be shown.
  settings.placements.push_back({"promo", false});
  start();
  service().initialize("game-id", false);
  frames(5);
  auto content = service().getPlacementContent("promo");
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->isReady());
  EXPECT_EQ(dynamic_cast<ShowAdPlacementContent*>(content.get()), nullptr);
}

TEST_F(MonetizationServiceTest, EveryShowOfAPlacementThatIsNotReadyFails) {
  start();
  service().initialize("game-id", false);
  int failed = 0;
  // The comparison binds tighter than +=, so a failed result adds 1 and any other adds 0. Two
  // calls in one frame must each get their own answer.
  showable("video").show([&](ShowResult r) { failed += r == ShowResult::Failed; });
  showable("video").show([&](ShowResult r) { failed += r == ShowResult::Failed; });
  frames(1);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(sim->showing(), nullptr);
}

TEST_F(MonetizationServiceTest, InitialiseKeepsTheFirstCallAndRefusesAnEmptyGameId) {
  start();
  service().initialize("", false);
  EXPECT_FALSE(service().isInitialized());
  EXPECT_TRUE(h.log().hasErrors());
  service().initialize("game-id", false);
  // Differs in both arguments, to show that neither the id nor the mode is taken over from a later
  // call.
  service().initialize("other-game", true);
  EXPECT_EQ(service().gameId(), "game-id");
  EXPECT_FALSE(service().testMode());
}

}  // namespace
}  // namespace quench::adnet

/*
 * Plays the HUD from briefing to exit by calling its button methods directly and stepping frames
 * in between. OK hands over to the mission controller, which loads the level, and from then on the
 * frames run the countdown down to failure. The exit tests add a simulated ad network and check
 * which ad opens, what happens to the time scale and that the loading screen appears. Settings,
 * time scale and log are read through the harness.
 */
#include "game/mission/UIScript.h"

#include <functional>

#include "tests/game/ads/AdsManagerFixture.h"
#include "tests/game/mission/MissionFixture.h"

namespace quench::game {
namespace {

// Minutes, seconds and hundredths are cut, not rounded, so 59.996 stays at 00:59:99. Below zero
// the minutes round down while the rest keeps its sign: -0.5 gives -01 minutes, 00 seconds and -50
// hundredths.
TEST(FormatTimeTest, Examples) {
  const std::pair<float, const char*> cases[] = {
      {130, "02:10:00"}, {125.5f, "02:05:50"}, {59.996f, "00:59:99"}, {450, "07:30:00"},
      {-0.5f, "-01:00:-50"}, {-0.02f, "-01:00:-02"}, {0, "00:00:00"}, {61.25f, "01:01:25"},
  };
  for (auto [time, text] : cases) EXPECT_EQ(UIScript::FormatTime(time), text) << time;
}

using HudTest = MissionFixture;

TEST_F(HudTest, BriefingShowsObjectiveAndHoldsTheCountdownUntilOk) {
  // Thirty frames pass without touching the 130 seconds, because the countdown waits for OK.
  h.frames(30);
  EXPECT_TRUE(active(hud->infoDia));
  EXPECT_EQ(hud->infoText->text, GameConstants::objectiveStrings[0]);
  EXPECT_EQ(counterText(), "0 / 1");
  EXPECT_FLOAT_EQ(hud->remainingTime(), 130);
  EXPECT_EQ(hud->TimeText->text, "02:10:00") << "the briefing shows the level's whole time, held";
  EXPECT_EQ(hud->TimeText1->text, "02:10:00");
  hud->BtnOk();
  EXPECT_FALSE(active(hud->infoDia));
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_TRUE(level(1).activeSelf()) << "OK loads the level";
  EXPECT_FLOAT_EQ(player->transform().position().x, 10);
  EXPECT_NEAR(player->transform().eulerAngles().y, 10, 1e-3f);
  // 48 frames of 0.125 s make 6 seconds, which leaves 124 of the 130.
  h.frames(48, 0.125f);  // exact in binary, so the text is exact too
  EXPECT_FLOAT_EQ(hud->remainingTime(), 124);
  EXPECT_EQ(hud->TimeText->text, "02:04:00");
  EXPECT_EQ(hud->TimeText1->text, hud->TimeText->text);
}

TEST_F(HudTest, AMessagesOkAfterTheBriefingLeavesThePlayerWhereHeIs) {
  h.frames(1);
  hud->BtnOk();
  // This is away from the first spawn point at x 10, so a second trip through level loading would
  // show up in the position.
  player->transform().setPosition({40, 0, 40});
  hud->ShowInfo("Key Collected, Now go to Red Circle.", 3);
  EXPECT_TRUE(active(hud->infoDia));
  hud->BtnOk();
  EXPECT_FALSE(active(hud->infoDia));
  EXPECT_FLOAT_EQ(player->transform().position().x, 40) << "not sent back to the spawn point";
}

TEST_F(HudTest, OkWithoutAnyListenerOnlyHidesTheDialog) {
  h.frames(1);
  // The disabled controller no longer answers the OK button. The start flag and the level
  // therefore stay untouched, which shows that the controller sets them and not the HUD.
  controller->setEnabled(false);
  hud->BtnOk();
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_FALSE(level(1).activeSelf());
}

TEST_F(HudTest, TimeOutFailsOnceAndStopsTime) {
  h.frames(1);
  hud->BtnOk();
  // About 0.1 s of the 130 is left here. The next three frames carry the countdown past zero, and
  // FormatTime turns the small negative rest into text beginning with -01.
  h.seconds(129.9, 0.1f);
  EXPECT_FALSE(active(hud->dia_failed));
  h.frames(3, 0.1f);
  EXPECT_TRUE(active(hud->dia_failed));
  EXPECT_EQ(h.time().timeScale, 0);
  EXPECT_EQ(h.log().count("donee"), 1);
  EXPECT_EQ(hud->TimeText->text.substr(0, 3), "-01") << "the last text shows the negative remainder";
  // Resume sets the scale to 1 although the time has already run out. The ten frames that follow
  // see a negative remainder again, and the log count of 1 shows that failure is not repeated.
  hud->Btn_Paused();
  hud->Btn_Resume();
  EXPECT_EQ(h.time().timeScale, 1) << "pause and resume behind the failure dialog restart time";
  h.frames(10, 0.1f);
  EXPECT_EQ(h.log().count("donee"), 1);
}

TEST_F(HudTest, SuccessSavesUnlockAndRewardEveryTime) {
  h.frames(1);
  hud->Dia_Success();
  EXPECT_EQ(h.settings().getInt("LockLevels"), 1);
  EXPECT_EQ(h.settings().getInt("Score"), 400);
  EXPECT_TRUE(active(hud->dia_success));
  EXPECT_FALSE(active(hud->btn_pause));
  EXPECT_EQ(h.time().timeScale, 1) << "success leaves time running";
  // Nothing in the call remembers an earlier success, so the level's 400 is added again and makes
  // 800. A caller that wants one reward has to call it once.
  hud->Dia_Success();
  EXPECT_EQ(h.settings().getInt("Score"), 800);
  EXPECT_FALSE(GameConstants::isGameOver);
}

TEST_F(HudTest, PauseStopsTheCountdown) {
  h.frames(1);
  hud->BtnOk();
  h.frames(10, 0.1f);
  hud->Btn_Paused();
  float left = hud->remainingTime();
  // Fifty frames of 0.1 s would take 5 seconds off a running countdown; with the time scale at 0
  // they take nothing.
  h.frames(50, 0.1f);
  EXPECT_FLOAT_EQ(hud->remainingTime(), left);
  EXPECT_TRUE(active(hud->dia_pause));
  hud->Btn_Resume();
  h.frames(10, 0.1f);
  EXPECT_LT(hud->remainingTime(), left);
}

// The HUD with an ad manager whose start-up ads have loaded.
class HudExitTest : public MissionFixture {
 protected:
  // The base scene must exist first because the loading screen hangs under its HUD. The simulator
  // is added before the ad manager, and the ten frames, one second in total, are well past the 0.1
  // s load latency, so the start-up ads are ready when a test begins.
  void SetUp() override {
    MissionFixture::SetUp();
    adnet::AdSimulationSettings s;
    s.loadLatency = 0.1f;
    s.placements = {{"video", true}, {"rewardedVideo", true}};
    sim = &h.world().addSystem<adnet::AdSimulator>(h.world(), s);
    ads = &adsfixture::addAdsManager(h.world(), adsfixture::testAdConfig());
    hud->loadingScreenBG = &h.object("loadingScreenBG", &hud->gameObject());
    h.frames(10, 0.1f);
  }
  std::string shown() const { return sim->showing() ? sim->showing()->adId : "nothing"; }

  adnet::AdSimulator* sim = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(HudExitTest, ThreeExitsAskForOneAdBeforeLeavingAndTheMainMenuButtonForNone) {
  struct Case {
    const char* name;
    std::function<void(UIScript&)> exit;
    int counterAfter;
    const char* shownAfter;
  };
  const Case cases[] = {
      {"Btn_Restart", [](UIScript& u) { u.Btn_Restart(); }, 1, "sample-interstitial"},
      {"Btn_Next", [](UIScript& u) { u.Btn_Next(); }, 1, "sample-interstitial"},
      {"BtnLevels", [](UIScript& u) { u.BtnLevels(); }, 1, "sample-interstitial"},
      {"Btn_MainMenu", [](UIScript& u) { u.Btn_MainMenu(); }, 0, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter goes back to 0 so that one case does not decide the next one's ad: at 0 an exit
    // shows the interstitial, at 1 the other network's video. The three frames give the new
    // request 0.3 s to load.
    ads->counter = 0;
    ads->RequestInterstitial();
    h.frames(3, 0.1f);
    ASSERT_TRUE(ads->interstitial->isLoaded());
    hud->loadingScreenBG->setActive(false);
    c.exit(*hud);
    EXPECT_EQ(ads->counter, c.counterAfter);
    EXPECT_EQ(shown(), c.shownAfter);
    EXPECT_TRUE(hud->loadingScreenBG->activeSelf()) << "the ad opens over the loading screen";
    // An ad left open would still be showing in the next case, so it is closed before the loop
    // goes on. The main menu case opens none and skips this.
    if (sim->showing()) {
      h.seconds(6, 0.1f);
      sim->closeShowing();
      h.frames(2, 0.1f);
    }
  }
}

TEST_F(HudExitTest, TwoExitsFromAFreshManagerShowAnInterstitialThenTheSecondNetworksVideo) {
  // This exit raises the counter from its starting value, which is why the next exit picks the
  // video.
  hud->Btn_Restart();
  EXPECT_EQ(shown(), "sample-interstitial");
  h.seconds(6, 0.1f);
  ASSERT_TRUE(sim->closeShowing());
  h.frames(2, 0.1f);
  hud->BtnLevels();
  EXPECT_EQ(shown(), "video");
}

TEST_F(HudExitTest, RestartAndNextPutTimeBackToNormalAndTheLevelListLeavesItAlone) {
  const std::pair<std::function<void(UIScript&)>, float> cases[] = {
      {[](UIScript& u) { u.Btn_Restart(); }, 1},
      {[](UIScript& u) { u.Btn_Next(); }, 1},
      {[](UIScript& u) { u.BtnLevels(); }, 0},
      {[](UIScript& u) { u.Btn_MainMenu(); }, 0},
  };
  for (const auto& [exit, scale] : cases) {
    // Time is stopped before each exit, as it would be behind a pause or failure dialog, so a
    // result of 1 can come only from the exit itself.
    h.time().timeScale = 0;
    exit(*hud);
    EXPECT_EQ(h.time().timeScale, scale);
  }
}

TEST_F(HudTest, ExitsLeaveEvenWithoutAnAdManager) {
  hud->loadingScreenBG = &h.object("loadingScreenBG", &hud->gameObject());
  h.frames(1);
  // The instance is static, so this confirms that no manager from an earlier test is still
  // registered. The base fixture is used here because HudExitTest would add one.
  ASSERT_EQ(AdsManager::instance.get(), nullptr);
  const std::function<void(UIScript&)> exits[] = {
      [](UIScript& u) { u.Btn_Restart(); }, [](UIScript& u) { u.Btn_Next(); }, [](UIScript& u) { u.BtnLevels(); }};
  for (const auto& exit : exits) {
    hud->loadingScreenBG->setActive(false);
    exit(*hud);
    EXPECT_TRUE(hud->loadingScreenBG->activeSelf());
  }
}

}  // namespace
}  // namespace quench::game

// The shipped screens before the mission, read from their files: what each screen's behaviour
// needs from its scene is there, so a change of the generator cannot quietly break a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/menus/CutSceneHandler.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MyMainMenu.h"
#include "game/menus/SceneTimeline.h"
#include "game/menus/VehicleSelection.h"
#include "game/menus/sss.h"
#include "game/state/GameConstants.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

// Loads one shipped scene file per test and inspects the objects it creates. No frames are run, so
// the checks see the state written in the file, before any behaviour has started and changed it.
class MenuScenesTest : public ::testing::Test {
 protected:
  // Prepares the file into a build function, then runs that function inside a build scope on the
  // test's world. ASSERT_TRUE leaves only this helper, so after a failed load the calling test
  // still goes on, without the scene.
  void load(const std::string& file) {
    SceneBuild build = SceneLoader::prepare(assets, "scenes/" + file);
    ASSERT_TRUE(build) << file;
    World::BuildScope scope(h.world());
    build(h.world());
  }
  // Finds the scene's single component of a type. A wrong count is recorded without ending the
  // test, so with two matches the checks continue on the first.
  template <class T>
  T& only() {
    auto found = h.world().findComponents<T>(true);
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }

  testing::Harness h;
  std::shared_ptr<AssetDatabase> assets = std::make_shared<AssetDatabase>(AssetDatabase::defaultRoot());
};

TEST_F(MenuScenesTest, TheSplashStepsInThreeHiddenObjectsAndCarriesTheAdManager) {
  load("Splash.json");
  sss& splash = only<sss>();
  for (const Ref<GameObject>* o : {&splash.one, &splash.two, &splash.three}) {
    // ASSERT rather than EXPECT, because the next line follows the reference.
    ASSERT_TRUE(*o);
    EXPECT_FALSE((*o)->activeSelf());
  }
  EXPECT_NE(h.world().findByPath("/AdsManager"), nullptr);
}

TEST_F(MenuScenesTest, TheMainMenuHasItsIconsAndItsLoadingBar) {
  load("MainMenu.json");
  MyMainMenu& menu = only<MyMainMenu>();
  // The two pictures must differ, or the sound button would look the same on and off.
  EXPECT_TRUE(menu.soundImage && menu.soundOn && menu.soundOff && menu.soundOn != menu.soundOff);
  ASSERT_TRUE(menu.loadingScreenBG && menu.fillImage);
  // Hidden in the file, so the menu is what shows until a button such as Play brings up the
  // loading screen.
  EXPECT_FALSE(menu.loadingScreenBG->activeSelf());
}

TEST_F(MenuScenesTest, TheLevelListHasTenLockedButtonsThatEachPassTheirMission) {
  load("LevelSelection.json");
  LevelSelection& screen = only<LevelSelection>();
  ASSERT_EQ(screen.Buttons.size(), static_cast<size_t>(GameConstants::kLevelCount));
  for (size_t i = 0; i < screen.Buttons.size(); ++i) {
    GameObject& b = *screen.Buttons[i];
    Button* button = b.getComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Saved progress opens levels at run time, so a button left open in the file would ignore that
    // progress.
    EXPECT_FALSE(button->interactable) << "every level starts locked";
    EXPECT_EQ(button->onClick.method, "LoadLevel");
    // Missions count from 1 and buttons from 0: the first button passes 1 and the tenth passes 10.
    EXPECT_EQ(button->onClick.intArg, static_cast<int>(i) + 1);
    ASSERT_GT(b.transform().childCount(), 0);
    EXPECT_NE(b.transform().child(0)->gameObject().getComponent<Image>(), nullptr) << "the lock is the first child";
  }
  // This picture takes the place of the lock when a level opens.
  EXPECT_TRUE(screen.Empty);
}

TEST_F(MenuScenesTest, TheGarageSellsFourModelsWithOneFreeAndSomeDearerThanAMission) {
  load("VehicleSelection.json");
  VehicleSelection& screen = only<VehicleSelection>();
  ASSERT_GE(screen.cars.size(), 4u);
  // Prices belong to cars by position, so the two lists must be equally long.
  ASSERT_EQ(screen.prices.size(), screen.cars.size());
  EXPECT_TRUE(std::count(screen.prices.begin(), screen.prices.end(), 0) >= 1);
  // At least one model must cost more than reward[0], so that a single payment of that amount does
  // not buy every car.
  EXPECT_TRUE(std::any_of(screen.prices.begin(), screen.prices.end(),
                          [](int p) { return p > GameConstants::reward[0]; }));
  EXPECT_TRUE(screen.price && screen.TotalEarning && screen.lockBtn && screen.selectbtn && screen.cashDialog &&
              screen.loadingScreenBG);
}

TEST_F(MenuScenesTest, TheStoryHasItsCastPropsSoundsTextsAndATimelineThatCallsItsSteps) {
  load("Story.json");
  CutSceneHandler& story = only<CutSceneHandler>();
  ASSERT_TRUE(story.Doctor);
  Animator* doctor = story.Doctor->getComponent<Animator>();
  ASSERT_NE(doctor, nullptr);
  EXPECT_TRUE(doctor->hasState("scared"));
  EXPECT_TRUE(doctor->hasState("Death"));
  // The handler lets both props fall during the scene by clearing isKinematic, so each needs a
  // body, and one that is held still at first.
  for (const Ref<GameObject>* prop : {&story.Chair, &story.table}) {
    ASSERT_TRUE(*prop);
    Rigidbody* body = (*prop)->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
  }
  ASSERT_TRUE(story.bloodSplash);
  EXPECT_FALSE(story.bloodSplash->activeSelf());
  EXPECT_TRUE(story.shoot && story.die && story.laugh && story.bgSound && story.showtextTyping && story.loading);
  EXPECT_GE(story.objectives.size(), 3u);
  SceneTimeline& timeline = only<SceneTimeline>();
  // The set drops repeats, so the comparison asks for exactly these three names. It matters
  // because the timeline calls by name, and a misspelt one would only leave a line in the log.
  const std::set<std::string> calls(timeline.methods.begin(), timeline.methods.end());
  EXPECT_EQ(calls, (std::set<std::string>{"AlertDoctor", "playLaughSound", "changeText"}));
  // With three texts there must be at least four calls: three to type them and a fourth to load
  // the mission.
  EXPECT_GT(std::count(timeline.methods.begin(), timeline.methods.end(), "changeText"),
            static_cast<long>(story.objectives.size())) << "the call after the last text leaves for the mission";
}

}  // namespace
}  // namespace quench::game

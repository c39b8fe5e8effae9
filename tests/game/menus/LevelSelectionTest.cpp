/*
 * Checks the level list: which buttons saved progress opens, what the screen sets when it starts,
 * and where its buttons lead. makeScreen() builds the screen in scene 2 and runs one frame so that
 * it starts, which means settings must be saved before that call. A press then shows the loading
 * screen and begins a load, and runUntilSceneChanges() runs frames until the new scene is active.
 * One test adds a simulated ad network to see the video that comes with the back button.
 */
#include "game/menus/LevelSelection.h"

#include <optional>

#include "engine/ui/Button.h"
#include "game/state/SavedProgress.h"
#include "tests/game/ads/AdsManagerFixture.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class LevelSelectionTest : public MenuFixture {
 protected:
  void makeScreen(int buttons = 10) {
    open(2);
    GameObject& canvas = h.object("Canvas");
    screen = &canvas.addComponent<LevelSelection>();
    lock = std::make_shared<Sprite>();
    screen->Empty = std::make_shared<Sprite>();
    for (int i = 0; i < buttons; ++i) {
      GameObject& b = h.object("Level" + std::to_string(i + 1), &canvas);
      b.addComponent<Image>();
      // Buttons start closed, so an open one was opened by the screen itself.
      b.addComponent<Button>().interactable = false;
      // The lock must be the first child, since unlocked() looks for the picture at child 0.
      h.object("Lock", &b).addComponent<Image>().sprite = lock;
      screen->Buttons.push_back(&b);
    }
    // Left active on purpose: the test of the start expects the screen to hide it.
    loading = &h.object("Loading", &canvas);
    screen->loadingScreenBG = loading;
    screen->fillImage = &h.object("Bar", loading).addComponent<Image>();
    h.frames(1);
  }
  bool unlocked(int index) const {
    GameObject& b = *screen->Buttons[static_cast<size_t>(index)];
    const bool open = b.getComponent<Button>()->interactable;
    EXPECT_EQ(open, b.transform().child(0)->gameObject().getComponent<Image>()->sprite == screen->Empty)
        << "the lock picture follows the button's state";
    return open;
  }
  int unlockedCount() const {
    int n = 0;
    for (size_t i = 0; i < screen->Buttons.size(); ++i) n += unlocked(static_cast<int>(i)) ? 1 : 0;
    return n;
  }

  LevelSelection* screen = nullptr;
  std::shared_ptr<Sprite> lock;
  GameObject* loading = nullptr;
};

TEST_F(LevelSelectionTest, SavedProgressUnlocksTheLevelAfterTheHighestCompleted) {
  struct Case {
    std::optional<int> lockLevels;
    int buttons;
    int expectedOpen;
  };
  // The saved value counts up to 10, one more level is open, and the number of buttons is the
  // limit. So 3 opens 4, 25 opens 10 of 10 but 11 of 12, and 5 opens all of 3. A missing value
  // reads as 0 and opens one, while -1 opens none.
  const Case cases[] = {{std::nullopt, 10, 1}, {0, 10, 1}, {3, 10, 4}, {9, 10, 10}, {10, 10, 10},
                        {25, 10, 10},          {25, 12, 11}, {-1, 10, 0}, {5, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LockLevels " + (c.lockLevels ? std::to_string(*c.lockLevels) : "absent") + ", " +
                 std::to_string(c.buttons) + " buttons");
    h.settings().deleteKey(keys::LockLevels);
    if (c.lockLevels) h.settings().setInt(keys::LockLevels, *c.lockLevels);
    makeScreen(c.buttons);
    EXPECT_EQ(unlockedCount(), c.expectedOpen);
    // The count alone would not show which buttons are open. With 4 expected, index 4, the fifth
    // button, must be closed.
    if (c.expectedOpen > 0 && c.expectedOpen < c.buttons) {
      EXPECT_FALSE(unlocked(c.expectedOpen));
    }
  }
}

TEST_F(LevelSelectionTest, StartHidesTheLoadingScreenAndSetsTheVolumeReadingAMissingSettingAsOff) {
  const std::pair<std::optional<int>, float> cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {3, 1}};
  for (auto [saved, volume] : cases) {
    h.settings().deleteKey(keys::ToggleSounds);
    if (saved) h.settings().setInt(keys::ToggleSounds, *saved);
    // 0.5 is not an expected result, so the check proves that the start wrote the volume.
    audio->setListenerVolume(0.5f);
    makeScreen();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), volume) << (saved ? *saved : -1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FLOAT_EQ(screen->fillImage->fillAmount(), 0);
  }
}

TEST_F(LevelSelectionTest, ALevelButtonStoresItsMissionAndOpensTheVehicleSelection) {
  makeScreen();
  screen->LoadLevel(4);
  EXPECT_EQ(GameConstants::currentLevel, 4);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(runUntilSceneChanges(), 3);
  EXPECT_EQ(GameConstants::currentLevel, 4) << "the choice survives the scene change";
}

TEST_F(LevelSelectionTest, BackReturnsToTheMainMenuWithTheBar) {
  makeScreen();
  screen->BckBtn();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_TRUE(screen->fillImage->gameObject().activeSelf());
  EXPECT_EQ(runUntilSceneChanges(), 1);
}

TEST_F(LevelSelectionTest, BackShowsTheSecondNetworksVideoOverTheLoadingScreen) {
  adnet::AdSimulationSettings s;
  s.loadLatency = 0.1f;
  s.placements = {{"video", true}, {"rewardedVideo", true}};
  auto& sim = h.world().addSystem<adnet::AdSimulator>(h.world(), s);
  adsfixture::addAdsManager(h.world(), adsfixture::testAdConfig());
  // One second of frames is well past the 0.1 s load latency, so the ads are ready before the
  // screen is made.
  h.frames(10, 0.1f);
  makeScreen();
  // Nothing may be showing yet, or the video could not be put down to the back button.
  ASSERT_EQ(sim.showing(), nullptr);
  screen->BckBtn();
  h.frames(1);
  ASSERT_NE(sim.showing(), nullptr);
  EXPECT_EQ(sim.showing()->adId, "video");
}

TEST_F(LevelSelectionTest, TheFakeBarFillsOnItsTimerAndThenLoads) {
  makeScreen();
  screen->isFakeLoadingBar = true;
  // The bar gains 0.5 each time the 1 s timer runs out: half full at 1.05 s, full at 2.05 s, and
  // only then does scene 1 load.
  screen->fakeIncrement = 0.5f;
  screen->fakeTimer = 1.0f;
  screen->LoadLevelWithLoading(1);
  h.seconds(1.05);
  EXPECT_FLOAT_EQ(screen->fillImage->fillAmount(), 0.5f);
  EXPECT_EQ(activeScene(), 2) << "nothing loads before the bar is full";
  h.seconds(1.0);
  EXPECT_EQ(runUntilSceneChanges(), 1);
}

}  // namespace
}  // namespace quench::game

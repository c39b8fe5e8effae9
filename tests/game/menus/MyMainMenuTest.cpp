/*
 * Checks the main menu: the sound setting with its volume and icon, the effects of starting the
 * screen, and what each button does. makeMenu() opens scene 1, builds the menu and runs the frame
 * in which it starts, so settings, time scale and ads must be prepared before it. Results are read
 * from the systems the menu acts on: saved settings, listener volume, the platform, the active
 * scene and the addresses recorded by the launcher.
 */
#include "game/menus/MyMainMenu.h"

#include <optional>

#include "engine/assets/Sprite.h"
#include "game/menus/StoreConfig.h"
#include "game/state/SavedProgress.h"
#include "tests/game/ads/AdsManagerFixture.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

class MainMenuTest : public MenuFixture {
 protected:
  void makeMenu() {
    open(1);
    GameObject& canvas = h.object("Canvas");
    menu = &canvas.addComponent<MyMainMenu>();
    menu->soundImage = &h.object("SoundButton", &canvas).addComponent<Image>();
    menu->soundOn = AssetRef<Sprite>(std::make_shared<Sprite>());
    menu->soundOff = AssetRef<Sprite>(std::make_shared<Sprite>());
    loading = &h.object("Loading", &canvas);
    // The loading screen and its bar are both switched off here, so the Play test can tell that
    // the menu turned on each of them.
    loading->setActive(false);
    menu->loadingScreenBG = loading;
    GameObject& bar = h.object("Bar", loading);
    bar.setActive(false);
    menu->fillImage = &bar.addComponent<Image>();
    h.frames(1);
  }
  bool iconOn() const { return menu->soundImage->sprite.get() == menu->soundOn.get(); }
  bool iconOff() const { return menu->soundImage->sprite.get() == menu->soundOff.get(); }

  MyMainMenu* menu = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(MainMenuTest, TheSavedSoundSettingSetsVolumeAndIconAtStart) {
  struct Case {
    std::optional<int> saved;
    float volume;
    bool iconShowsOn;
  };
  // A missing key plays the sound and shows the "off" icon: the two readers disagree.
  const Case cases[] = {{std::nullopt, 1, false}, {1, 1, true}, {0, 0, false}, {2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
    h.settings().deleteKey(keys::ToggleSounds);
    if (c.saved) h.settings().setInt(keys::ToggleSounds, *c.saved);
    // A volume that no case expects, so an unchanged value fails the check.
    audio->setListenerVolume(0.5f);
    makeMenu();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), c.volume);
    EXPECT_EQ(iconOn(), c.iconShowsOn);
    EXPECT_EQ(iconOff(), !c.iconShowsOn);
  }
}

TEST_F(MainMenuTest, TogglingFromAFreshInstallSavesOneThenZero) {
  makeMenu();
  // The press reads a missing key as off and saves 1, though the volume at start was already 1.
  // From a fresh install the first press therefore changes the icon but not the sound.
  menu->ToggleSound();
  EXPECT_EQ(h.settings().getInt(keys::ToggleSounds, -1), 1);
  EXPECT_TRUE(iconOn());
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
  menu->ToggleSound();
  EXPECT_EQ(h.settings().getInt(keys::ToggleSounds, -1), 0);
  EXPECT_TRUE(iconOff());
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
}

TEST_F(MainMenuTest, AnyNonZeroSettingCountsAsOnAndAPressSavesZero) {
  // 2 is a value the menu does not write itself. It counts as on, so the press saves 0, not 1.
  h.settings().setInt(keys::ToggleSounds, 2);
  makeMenu();
  menu->ToggleSound();
  EXPECT_EQ(h.settings().getInt(keys::ToggleSounds, -1), 0);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
}

TEST_F(MainMenuTest, StartRunsTimeAgainAndKeepsTheScreenAwake) {
  // Time is stopped before the menu exists, as a paused mission might leave it, and starting the
  // menu must set it running.
  h.time().timeScale = 0;
  makeMenu();
  EXPECT_EQ(h.time().timeScale, 1);
  EXPECT_TRUE(platform->keepScreenAwake());
}

TEST_F(MainMenuTest, PlayShowsTheLoadingScreenAndOpensTheLevelSelection) {
  makeMenu();
  menu->Play();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_TRUE(menu->fillImage->gameObject().activeSelf());
  EXPECT_EQ(runUntilSceneChanges(), 2);
}

TEST_F(MainMenuTest, StoreButtonsOpenThePagesOfTheConfiguredStore) {
  StoreConfig& store = StoreConfig::current();
  // The configuration is shared beyond this test, so it is copied here and put back before the
  // first ASSERT, which could otherwise return early and leave the changed name behind.
  const StoreConfig saved = store;
  // The spaces and the ampersand must be encoded: a bare & would end the id value in the middle of
  // the name.
  store.developer = "Blue Hose & Co";
  makeMenu();
  menu->More();
  menu->RateUs();
  store = saved;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://" + platform->storeHost() + "/store/apps/developer?id=Blue%20Hose%20%26%20Co");
  EXPECT_EQ(opened[1], "https://" + platform->storeHost() + "/store/apps/details?id=" + platform->applicationId());
}

TEST_F(MainMenuTest, StartShowsTheBannerOfTheManagerThatCameFromTheSplash) {
  adnet::AdSimulationSettings s;
  s.loadLatency = 0.1f;
  auto& sim = h.world().addSystem<adnet::AdSimulator>(h.world(), s);
  AdsManager& ads = adsfixture::addAdsManager(h.world(), adsfixture::testAdConfig());
  h.frames(10, 0.1f);
  // The banner is hidden first, so the one visible after makeMenu() was shown by the menu's start.
  // The manager is also made before scene 1 opens and must outlive that change.
  ads.HideBanner();
  ASSERT_TRUE(sim.visibleBanners().empty());
  makeMenu();
  EXPECT_EQ(sim.visibleBanners().size(), 1u);
}

TEST_F(MainMenuTest, ExitAsksTheGameToQuit) {
  makeMenu();
  menu->Exit();
  EXPECT_TRUE(h.world().quitRequested());
}

}  // namespace
}  // namespace quench::game

/*
 * Turns the menu's buttons into scene loads, store pages, a sound switch and leaving the game. The
 * saved sound setting is the one source for both the icon and the volume: start applies it, and
 * the toggle writes it and applies it again. The ads manager and the platform are looked up at
 * each use, and where one is absent its action is skipped, except for leaving, which then falls
 * back to the world.
 */
#include "game/menus/MyMainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/menus/ListenerVolume.h"
#include "game/menus/SceneLoading.h"
#include "game/menus/StoreConfig.h"
#include "game/mission/LevelLayout.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(MyMainMenu) {
  type.field("soundImage", &MyMainMenu::soundImage);
  type.field("soundOn", &MyMainMenu::soundOn);
  type.field("soundOff", &MyMainMenu::soundOff);
  type.field("loadingScreenBG", &MyMainMenu::loadingScreenBG);
  type.field("fillImage", &MyMainMenu::fillImage);
  type.method("Play", &MyMainMenu::Play);
  type.method("LoadTheLevel", &MyMainMenu::LoadTheLevel);
  type.method("More", &MyMainMenu::More);
  type.method("RateUs", &MyMainMenu::RateUs);
  type.method("Exit", &MyMainMenu::Exit);
  type.method("ToggleSound", &MyMainMenu::ToggleSound);
}

void MyMainMenu::start() {
  // The manager lives on the splash; a menu opened on its own (--scene) shows no banner.
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBanner();
  ToggleSprites();
  CheckSounds();
  // A mission left from its failure dialog comes back paused.
  world().time().timeScale = 1;
  if (Platform* platform = world().findSystem<Platform>()) platform->setKeepScreenAwake(true);
}

// Scenes are reached by their place in the build order, so reordering them changes where this
// leads.
void MyMainMenu::Play() { LoadTheLevel(world().scenes().activeIndex() + 1); }

// The loading screen and its bar are shown before the routine starts. The routine stores the
// running operation in this component's `ao` through the reference it is given.
void MyMainMenu::LoadTheLevel(int a) {
  setActive(loadingScreenBG, true);
  if (Image* bar = fillImage.get()) bar->gameObject().setActive(true);
  startRoutine(LoadLevelWithRealProgressBar(world(), a, fillImage, ao));
}

// The host comes from the platform and the developer name from the store settings. The name is
// encoded on the way, so a space in it becomes %20.
void MyMainMenu::More() {
  const StoreConfig& store = StoreConfig::current();
  if (Platform* platform = world().findSystem<Platform>())
    platform->openUrl(developerPageUrl(platform->storeHost(), store.developer));
}

// The identifier is that of the running application, not the package in the store settings.
void MyMainMenu::RateUs() {
  if (Platform* platform = world().findSystem<Platform>())
    platform->openUrl(detailsPageUrl(platform->storeHost(), platform->applicationId()));
}

void MyMainMenu::Exit() {
  // Every saved setting is already on disk: each write is durable when it returns.
  if (Platform* platform = world().findSystem<Platform>()) {
    platform->quit();
  } else {
    world().requestQuit();
  }
}

// The setting has to change first, because the two calls after it read it back from the store.
void MyMainMenu::ToggleSound() {
  toggleSounds(world().settings());
  ToggleSprites();
  CheckSounds();
}

// Any value other than 0 shows the "on" picture.
void MyMainMenu::ToggleSprites() {
  Image* icon = soundImage.get();
  if (!icon) return;
  icon->sprite = world().settings().getInt(keys::ToggleSounds, 0) != 0 ? soundOn : soundOff;
}

void MyMainMenu::CheckSounds() {
  const bool on = world().settings().getInt(keys::ToggleSounds, 1) != 0;
  setListenerVolume(world(), on ? 1.0f : 0.0f);
}

}  // namespace quench::game

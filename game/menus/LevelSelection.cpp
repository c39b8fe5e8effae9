/*
 * Opens the mission buttons that the saved progress allows and moves to the neighbouring scenes by
 * build index. Choosing a mission records its number in shared state, which the following scenes
 * can read, and then loads the next scene. Going back runs a loading bar instead, showing either
 * the real progress or a timed imitation, as the flag on the component decides.
 */
#include "game/menus/LevelSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/menus/ListenerVolume.h"
#include "game/menus/SceneLoading.h"
#include "game/mission/LevelLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(LevelSelection) {
  type.field("Buttons", &LevelSelection::Buttons);
  type.field("Empty", &LevelSelection::Empty);
  type.field("loadingScreenBG", &LevelSelection::loadingScreenBG);
  type.field("fillImage", &LevelSelection::fillImage);
  type.field("isFakeLoadingBar", &LevelSelection::isFakeLoadingBar);
  type.field("fakeIncrement", &LevelSelection::fakeIncrement).range(0.01f, 1);
  type.field("fakeTimer", &LevelSelection::fakeTimer).range(0, 10).unit("s");
  type.method("LoadLevel", &LevelSelection::LoadLevel);
  type.method("BckBtn", &LevelSelection::BckBtn);
  type.method("LoadLevelWithLoading", &LevelSelection::LoadLevelWithLoading);
}

void LevelSelection::start() {
  // Unlike the main menu, a missing setting reads as off here.
  setListenerVolume(world(), world().settings().getInt(keys::ToggleSounds, 0) != 0 ? 1.0f : 0.0f);
  setActive(loadingScreenBG, false);
  if (Image* bar = fillImage.get()) {
    bar->gameObject().setActive(false);
    bar->setFillAmount(0);
  }
  // A saved 3 opens buttons 0 to 3, so four missions; a missing key reads as 0 and opens just the
  // first. The loop is also bounded by the button list, which may be shorter than the saved value.
  unlockLevels = std::min(world().settings().getInt(keys::LockLevels, 0), GameConstants::kLevelCount);
  for (int i = 0; i <= unlockLevels && i < static_cast<int>(Buttons.size()); ++i) {
    GameObject* b = Buttons[static_cast<size_t>(i)].get();
    if (!b) continue;
    if (Transform* lock = b->transform().child(0))
      if (Image* picture = lock->gameObject().getComponent<Image>()) picture->sprite = Empty;
    if (Button* button = b->getComponent<Button>()) button->interactable = true;
  }
}

// The number goes into a static because this component does not outlive the scene change.
void LevelSelection::LoadLevel(int a) {
  GameConstants::currentLevel = a;
  world().scenes().loadAsync(world().scenes().activeIndex() + 1);
  setActive(loadingScreenBG, true);
}

// The load is started before the ad is requested, so going back works without an ads manager too.
void LevelSelection::BckBtn() {
  LoadLevelWithLoading(world().scenes().activeIndex() - 1);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowSecondaryAd();
}

void LevelSelection::LoadLevelWithLoading(int a) {
  setActive(loadingScreenBG, true);
  if (Image* bar = fillImage.get()) bar->gameObject().setActive(true);
  if (isFakeLoadingBar) {
    startRoutine(FakeLoadingBar(a));
  } else {
    startRoutine(LoadLevelWithRealProgressBar(world(), a, fillImage, ao));
  }
}

// The scene is not requested until the bar is full, so this delay comes on top of the real load.
// With an increment of 0.3 and a timer of 1 s the bar shows 0.3, 0.6, 0.9 and 1, and the load
// starts after about 4 s.
Routine LevelSelection::FakeLoadingBar(int a) {
  float shown = 0;
  while (shown < 1) {
    co_await waitForSeconds(fakeTimer);
    // The floor of 0.01 makes the loop end even when the increment is zero or negative.
    shown = std::min(1.0f, shown + std::max(fakeIncrement, 0.01f));
    if (Image* bar = fillImage.get()) bar->setFillAmount(shown);
  }
  ao = world().scenes().loadAsync(a);
}

}  // namespace quench::game

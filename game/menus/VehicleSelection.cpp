/*
 * Shows one vehicle at a time and lets the player buy it or drive it. The selected index drives
 * the screen: stepping changes it and swaps the models, while the frame update derives the price
 * and the lock or select button from it. Buying uses the price cached by that update. Money,
 * ownership and whether the story has been shown live in the saved settings, and the chosen
 * vehicle reaches the mission through a static.
 */
#include "game/menus/VehicleSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/menus/ListenerVolume.h"
#include "game/menus/SceneLoading.h"
#include "game/mission/LevelLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(VehicleSelection) {
  type.field("cars", &VehicleSelection::cars);
  type.field("prices", &VehicleSelection::prices);
  type.field("price", &VehicleSelection::price);
  type.field("TotalEarning", &VehicleSelection::TotalEarning);
  type.field("lockBtn", &VehicleSelection::lockBtn);
  type.field("selectbtn", &VehicleSelection::selectbtn);
  type.field("cashDialog", &VehicleSelection::cashDialog);
  type.field("loadingScreenBG", &VehicleSelection::loadingScreenBG);
  type.method("Next", &VehicleSelection::Next);
  type.method("Back", &VehicleSelection::Back);
  type.method("Unlock", &VehicleSelection::Unlock);
  type.method("Ok", &VehicleSelection::Ok);
  type.method("Select", &VehicleSelection::Select);
  type.method("PreviousLevel", &VehicleSelection::PreviousLevel);
  type.method("ShowStory", &VehicleSelection::ShowStory);
  type.method("LoadTheLevel", &VehicleSelection::LoadTheLevel);
}

void VehicleSelection::awake() {
  // Mutes on an explicit "off" only; otherwise the volume set by the earlier screens stays.
  if (world().settings().getInt(keys::ToggleSounds, 0) == 0) setListenerVolume(world(), 0);
}

void VehicleSelection::start() {
  world().time().timeScale = 1;
  setActive(cashDialog, false);
  ActiveCras(i);
}

int VehicleSelection::priceOf(int k) const {
  // A price list shorter than the models is a scene mistake; the missing prices read free.
  return k >= 0 && k < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(k)] : 0;
}

// Each vehicle has its own key, which holds the vehicle's index once it is bought: vehicle 2 is
// owned when its key reads 2. A missing key reads as 0, so vehicle 0 counts as owned from the
// start.
bool VehicleSelection::owned(int k) const {
  return world().settings().getInt(keys::unlocked(k), 0) == k;
}

void VehicleSelection::update() {
  SettingsStore& settings = world().settings();
  if (Text* t = TotalEarning.get()) t->text = std::to_string(settings.getInt(keys::Score, 0));
  if (carCount() == 0) return;
  // Brings an index one step past either end back into the list before it is used below. With four
  // vehicles, -1 becomes 3 and 4 becomes 0.
  if (i < 0) i = carCount() - 1;
  if (i == carCount()) i = 0;
  // The label uses last frame's price, so it follows a step of the selection one frame late.
  const bool forSale = currCarPrice != 0 && !owned(i);
  if (Text* t = price.get()) t->text = forSale ? std::to_string(currCarPrice) + " $" : " ";
  currCarPrice = priceOf(i);
  // A vehicle with price 0 needs no ownership entry. The two buttons are exact opposites, so one
  // of them is on at a time.
  const bool locked = currCarPrice != 0 && !owned(i);
  setActive(lockBtn, locked);
  setActive(selectbtn, !locked);
}

// Shows the model at index `j` and hides the rest. The shown one is set to the display height and
// keeps its other two coordinates; an index outside the list leaves no model visible.
void VehicleSelection::ActiveCras(int j) {
  for (int k = 0; k < carCount(); ++k) {
    Transform* car = cars[static_cast<size_t>(k)].get();
    if (!car) continue;
    if (k == j) {
      Vector3 p = car->position();
      p.y = kDisplayHeight;
      car->setPosition(p);
      car->gameObject().setActive(true);
    } else {
      car->gameObject().setActive(false);
    }
  }
}

void VehicleSelection::HideAllCars() {
  for (auto& car : cars)
    if (Transform* t = car.get()) t->gameObject().setActive(false);
}

// Wraps at the end: with four vehicles, index 3 goes to 0.
void VehicleSelection::Next() {
  if (carCount() == 0) return;
  i = i + 1 >= carCount() ? 0 : i + 1;
  ActiveCras(i);
}

// Wraps at the beginning: with four vehicles, index 0 goes to 3.
void VehicleSelection::Back() {
  if (carCount() == 0) return;
  i = i - 1 < 0 ? carCount() - 1 : i - 1;
  ActiveCras(i);
}

// When the purchase is refused, the models are hidden behind the cash dialog until Ok brings the
// selected one back.
void VehicleSelection::Unlock() {
  SettingsStore& settings = world().settings();
  if (settings.getInt(keys::Score, 0) <= currCarPrice) {
    HideAllCars();
    setActive(cashDialog, true);
    return;
  }
  settings.setInt(keys::Score, settings.getInt(keys::Score, 0) - currCarPrice);
  // The index itself is the value, because `owned` compares the two. The next update then shows
  // the select button in place of the lock.
  settings.setInt(keys::unlocked(i), i);
}

// The selected index did not change while the dialog was open, so the same vehicle returns.
void VehicleSelection::Ok() {
  setActive(cashDialog, false);
  ActiveCras(i);
}

// The first selection leads to the story, later ones go straight to the mission.
void VehicleSelection::Select() {
  SettingsStore& settings = world().settings();
  if (settings.getInt(keys::Story, 0) == 1) {
    world().scenes().loadAsync("GamePlay");
  } else {
    // Written before the story loads, so a story left halfway still counts as shown.
    settings.setInt(keys::Story, 1);
    ShowStory();
  }
  setActive(loadingScreenBG, true);
  // The list counts from 0 and the shared number from 1: the third vehicle, index 2, is stored as
  // 3.
  GameConstants::currentRobot = i + 1;
}

void VehicleSelection::ShowStory() { LoadTheLevel(world().scenes().activeIndex() + 1); }

void VehicleSelection::PreviousLevel() { LoadTheLevel(world().scenes().activeIndex() - 1); }

void VehicleSelection::LoadTheLevel(int a) {
  setActive(loadingScreenBG, true);
  // This screen's loading screen has no bar: the progress is polled and not shown.
  startRoutine(LoadLevelWithRealProgressBar(world(), a, Ref<Image>(), ao));
}

}  // namespace quench::game

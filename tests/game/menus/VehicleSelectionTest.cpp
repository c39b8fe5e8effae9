/*
 * Tests the vehicle shop screen: stepping through models, buying one with the score, and leaving
 * for another scene. makeScreen builds a stage with cars, prices, labels and buttons and runs it
 * for two frames, after which tests call the screen's button methods and read back active flags,
 * label texts and saved settings. Progress lives in the harness settings, not in the screen, so
 * values written before makeScreen decide what is owned, and a second screen in one test sees what
 * the first one saved.
 */
#include "game/menus/VehicleSelection.h"

#include "engine/assets/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/SelectedCar.h"
#include "game/state/SavedProgress.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

// Four models: the first is priced but always owned, the second free, two for sale.
class VehicleSelectionTest : public MenuFixture {
 protected:
  // Settings, time scale and listener volume that matter to the screen's start must be set before
  // this call, because its last line already runs frames. The cars are placed at z 2, which the
  // start test expects to survive when the screen sets the height.
  void makeScreen(std::vector<int> prices = {500, 0, 800, 3000}) {
    open(3);
    GameObject& stage = h.object("Stage");
    screen = &stage.addComponent<VehicleSelection>();
    for (size_t k = 0; k < prices.size(); ++k) {
      GameObject& car = h.object("Car" + std::to_string(k), &stage);
      car.transform().setPosition({float(k) * 4, 0, 2});
      screen->cars.push_back(&car.transform());
    }
    screen->prices = prices;
    screen->price = &h.object("Price").addComponent<Text>();
    screen->TotalEarning = &h.object("Total").addComponent<Text>();
    screen->lockBtn = &h.object("Buy");
    screen->selectbtn = &h.object("Select");
    screen->cashDialog = &h.object("Cash");
    loading = &h.object("Loading");
    // Hidden at first, so that finding it active later proves that leaving the screen switched it
    // on.
    loading->setActive(false);
    screen->loadingScreenBG = loading;
    h.frames(2);
  }
  GameObject& car(int k) { return screen->cars[static_cast<size_t>(k)]->gameObject(); }
  std::vector<bool> shown() {
    std::vector<bool> s;
    for (size_t k = 0; k < screen->cars.size(); ++k) s.push_back(car(static_cast<int>(k)).activeSelf());
    return s;
  }
  // Exactly one of the two buttons has to be active: with both on or both off, buyShown and
  // selectShown are both false.
  bool buyShown() const { return screen->lockBtn->activeSelf() && !screen->selectbtn->activeSelf(); }
  bool selectShown() const { return !screen->lockBtn->activeSelf() && screen->selectbtn->activeSelf(); }
  std::string priceLabel() const { return screen->price->text; }
  int score() { return h.settings().getInt(keys::Score, 0); }

  VehicleSelection* screen = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(VehicleSelectionTest, StartShowsModelZeroAtDisplayHeightWithTheScore) {
  h.settings().setInt(keys::Score, 1234);
  h.time().timeScale = 0;
  makeScreen();
  EXPECT_EQ(h.time().timeScale, 1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_FLOAT_EQ(car(0).transform().position().y, VehicleSelection::kDisplayHeight);
  EXPECT_FLOAT_EQ(car(0).transform().position().z, 2);
  EXPECT_EQ(screen->TotalEarning->text, "1234");
  EXPECT_FALSE(screen->cashDialog->activeSelf());
  EXPECT_TRUE(selectShown()) << "model 0 is owned although it has a price";
  EXPECT_EQ(priceLabel(), " ");
}

TEST_F(VehicleSelectionTest, StepsWrapBothWaysAndEachModelShowsItsPriceAndButton) {
  makeScreen();
  struct Step {
    bool next;
    int index;
    const char* label;
    bool forSale;
  };
  // The list crosses the end in both directions: a step forward from model 3 lands on 0, and a
  // step back from 0 lands on 3.
  const Step steps[] = {{true, 1, " ", false},      {true, 2, "800 $", true}, {true, 3, "3000 $", true},
                        {true, 0, " ", false},      {false, 3, "3000 $", true}, {false, 2, "800 $", true}};
  for (const Step& s : steps) {
    s.next ? screen->Next() : screen->Back();
    // The label follows a step one frame late, the buttons at once.
    h.frames(2);
    EXPECT_EQ(screen->shownIndex(), s.index);
    std::vector<bool> expect(4, false);
    expect[static_cast<size_t>(s.index)] = true;
    EXPECT_EQ(shown(), expect) << "model " << s.index;
    EXPECT_EQ(priceLabel(), s.label) << "model " << s.index;
    EXPECT_EQ(buyShown(), s.forSale) << "model " << s.index;
  }
}

TEST_F(VehicleSelectionTest, AScoreEqualToThePriceOpensTheCashDialogAndSavesNothing) {
  // The price has to be exceeded, not just met: 800 against 800 is refused here, while 801 in the
  // next test buys the model and leaves 1.
  h.settings().setInt(keys::Score, 800);
  makeScreen();
  screen->Next();
  screen->Next();
  h.frames(1);
  screen->Unlock();
  EXPECT_TRUE(screen->cashDialog->activeSelf());
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "every model hides behind the dialog";
  EXPECT_EQ(score(), 800);
  EXPECT_FALSE(h.settings().hasKey(keys::unlocked(2)));
  screen->Ok();
  EXPECT_FALSE(screen->cashDialog->activeSelf());
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(VehicleSelectionTest, APurchaseLowersTheScoreAndTurnsBuyIntoSelectWithoutFurtherInput) {
  h.settings().setInt(keys::Score, 801);
  makeScreen();
  screen->Next();
  screen->Next();
  h.frames(2);
  ASSERT_TRUE(buyShown());
  screen->Unlock();
  EXPECT_EQ(score(), 1);
  // The saved value is the model's index rather than a plain flag; the fallback -1 would reveal a
  // missing key.
  EXPECT_EQ(h.settings().getInt(keys::unlocked(2), -1), 2);
  h.frames(2);
  EXPECT_TRUE(selectShown());
  EXPECT_EQ(priceLabel(), " ");
  EXPECT_EQ(screen->TotalEarning->text, "1");
}

TEST_F(VehicleSelectionTest, OwnershipNeedsTheKeyToHoldTheModelsOwnIndex) {
  h.settings().setInt(keys::unlocked(2), 1);
  h.settings().setInt(keys::unlocked(3), 3);
  makeScreen();
  screen->Next();
  screen->Next();
  h.frames(2);
  EXPECT_TRUE(buyShown()) << "Unlocked2 holding 1 is not a purchase";
  screen->Next();
  h.frames(2);
  EXPECT_TRUE(selectShown()) << "Unlocked3 holding 3 is";
}

TEST_F(VehicleSelectionTest, TheFirstSelectGoesThroughTheStoryAndLaterOnesStraightToTheMission) {
  makeScreen();
  screen->Next();
  screen->Select();
  EXPECT_EQ(GameConstants::currentRobot, 2) << "the model's index + 1";
  EXPECT_EQ(h.settings().getInt(keys::Story, 0), 1);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(runUntilSceneChanges(), 4);

  // The Story value saved by the first selection is still set, so this screen skips scene 4. It
  // also starts again at model 0, which gives robot 0 + 1 = 1.
  makeScreen();
  screen->Select();
  EXPECT_EQ(GameConstants::currentRobot, 1);
  EXPECT_EQ(runUntilSceneChanges(), 5) << "GamePlay";
}

TEST_F(VehicleSelectionTest, BackReturnsToTheLevelSelection) {
  makeScreen();
  screen->PreviousLevel();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(runUntilSceneChanges(), 2);
}

TEST_F(VehicleSelectionTest, TheScreenMutesOnlyWhenTheSoundSettingReadsOff) {
  // A saved value of -1 stands for a missing key, which reads as off just like 0. With 1 the
  // listener keeps the 0.7 set before the screen starts.
  const std::pair<int, float> cases[] = {{-1, 0}, {0, 0}, {1, 0.7f}};
  for (auto [saved, volume] : cases) {
    h.settings().deleteKey(keys::ToggleSounds);
    if (saved >= 0) h.settings().setInt(keys::ToggleSounds, saved);
    audio->setListenerVolume(0.7f);
    makeScreen();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), volume) << saved;
  }
}

TEST_F(VehicleSelectionTest, SelectedCarPaintsTheSavedMaterial) {
  auto red = std::make_shared<Material>();
  auto blue = std::make_shared<Material>();
  // With no key the first material is used, index 1 picks the second, and 7 lies beyond the two
  // entries, so the renderer ends with none.
  const std::pair<int, std::shared_ptr<Material>> cases[] = {{-1, red}, {1, blue}, {7, nullptr}};
  for (auto& [saved, expected] : cases) {
    h.settings().deleteKey(keys::SelectedCar);
    if (saved >= 0) h.settings().setInt(keys::SelectedCar, saved);
    open(3);
    GameObject& model = h.object("Model");
    // The object stays inactive until mats is filled, because the component paints on activation;
    // no frame runs before the check.
    model.setActive(false);
    model.addComponent<MeshRenderer>();
    model.addComponent<SelectedCar>().mats = {red, blue};
    model.setActive(true);
    EXPECT_EQ(model.getComponent<MeshRenderer>()->material, expected) << saved;
  }
  EXPECT_TRUE(h.log().containsSubstring("has no material")) << "a saved index beyond the list is reported";
}

}  // namespace
}  // namespace quench::game

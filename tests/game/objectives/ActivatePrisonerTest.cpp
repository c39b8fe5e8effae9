#include "game/objectives/ActivatePrisoner.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "packages/minimap/MiniMapController.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

constexpr const char* kGuardIsHere =
    "Guard is here for checking. He has the key to unlock the door. Kill him and Get key to Escape.";

class ActivatePrisonerTest : public ObjectiveFixture {
 protected:
  void SetUp() override {
    ObjectiveFixture::SetUp();
    // The animator needs this system to be stepped, otherwise the "up" trigger would never move it
    // from Lying to GetUp.
    h.world().addSystem<AnimationSystem>();
    World::BuildScope scope(h.world());
    fake = &h.object("FakePrisoner");
    fakeAnimator = &fake->addComponent<Animator>();
    fakeAnimator->addParameter("up", AnimatorParameterType::Trigger);
    fakeAnimator->addState({.name = "Lying"});
    fakeAnimator->addState({.name = "GetUp"});
    fakeAnimator->addTransition({.from = "Lying", .to = "GetUp", .conditions = {{"up", AnimatorConditionMode::Trigger}}});
    fakeCam = &h.object("FakePrisonerCam");
    prisoner = &h.object("Prisoner");
    prisoner->setActive(false);
    prisonerCam = &h.object("PrisonerCam");
    prisonerCam->setActive(false);
    mobile = &h.object("MobileControls").addComponent<Canvas>();
    map = &h.object("MiniMap").addComponent<minimap::MiniMapController>();
    map->gameObject().setTag("MiniMap");
    cell = &zone("Cell", {0, 0, 0});
    activate = &cell->addComponent<ActivatePrisoner>();
    activate->fakePrisoner = fake;
    activate->fakePrisonerCam = fakeCam;
    activate->prisoner = prisoner;
    activate->prisonerCam = prisonerCam;
    activate->mobileCanvas = mobile;
    activate->uiCanvas = hud->getComponent<Canvas>();
  }
  // A guard with a kinematic body, walking to `where`.
  GameObject& guard(const std::string& name, Vector3 where) {
    // The guard is placed straight at the given point. Its collider makes it detectable by the
    // cell, and the kinematic body keeps forces from moving it away.
    GameObject& g = enemy(name);
    g.transform().setPosition(where);
    g.addComponent<BoxCollider>();
    g.addComponent<Rigidbody>().isKinematic = true;
    return g;
  }
  bool hudEnabled() const { return hud->getComponent<Canvas>()->enabled(); }

  GameObject *fake = nullptr, *fakeCam = nullptr, *prisoner = nullptr, *prisonerCam = nullptr, *cell = nullptr;
  Animator* fakeAnimator = nullptr;
  Canvas* mobile = nullptr;
  minimap::MiniMapController* map = nullptr;
  ActivatePrisoner* activate = nullptr;
};

TEST_F(ActivatePrisonerTest, UntilTheGuardComesThePlayerHasNoControlsAndNoHud) {
  h.frames(1, kDelta);
  EXPECT_FALSE(mobile->enabled());
  EXPECT_FALSE(hudEnabled());
  walkInto(*cell);  // the player is not a guard
  // Three seconds is longer than the 2.5 second delay, so a sequence wrongly started by the player
  // would have finished by now.
  h.seconds(3, kDelta);
  EXPECT_TRUE(fake->activeSelf());
  EXPECT_FALSE(prisoner->activeSelf());
}

TEST_F(ActivatePrisonerTest, TheGuardRousesTheStandInAndThePlayerTakesOverTwoAndAHalfSecondsLater) {
  h.frames(1, kDelta);
  guard("Guard", {0, 0, 0});
  h.frames(2, kDelta);
  // With its collider off the cell can report no further entries, which is what makes the sequence
  // happen once.
  EXPECT_FALSE(cell->getComponent<BoxCollider>()->enabled()) << "the cell fires once";
  EXPECT_EQ(fakeAnimator->currentState(), "GetUp");
  // The checks at 2.4 and then 2.6 seconds enclose the handover from both sides.
  h.seconds(2.4, kDelta);
  EXPECT_TRUE(fake->activeSelf());
  EXPECT_FALSE(prisoner->activeSelf());
  h.seconds(0.2, kDelta);
  EXPECT_FALSE(fake->activeSelf());
  EXPECT_FALSE(fakeCam->activeSelf());
  EXPECT_TRUE(prisoner->activeSelf());
  EXPECT_TRUE(prisonerCam->activeSelf());
  EXPECT_TRUE(mobile->enabled());
  EXPECT_TRUE(hudEnabled());
  EXPECT_EQ(map->followed(), &prisoner->transform());
  EXPECT_EQ(info(), kGuardIsHere);
}

TEST_F(ActivatePrisonerTest, ASecondGuardDoesNothing) {
  h.frames(1, kDelta);
  GameObject& first = guard("Guard", {0, 0, 0});
  h.frames(2, kDelta);
  h.seconds(3, kDelta);
  hideInfo();
  // The first guard leaves the cell, the message is hidden and the prisoner is switched off by
  // hand. A second run would therefore be visible as an active prisoner or a new message.
  first.transform().setPosition({80, 0, 0});
  prisoner->setActive(false);
  guard("SecondGuard", {0, 0, 0});
  h.seconds(3, kDelta);
  EXPECT_FALSE(prisoner->activeSelf());
  EXPECT_FALSE(infoShown());
}

}  // namespace
}  // namespace quench::game

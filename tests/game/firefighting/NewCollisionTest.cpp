/*
 * Checks that water hits drain a fire's bar and end the mission once, and that the player's action
 * methods set animator flags and the hose. The fire tests build on the mission fixture, open level
 * 1 and then feed hits straight into the collision callback. Outcomes are read from the bar, the
 * banner, the static game flags, the log and the saved score.
 */
#include "game/firefighting/newcollision.h"

#include "engine/ui/Image.h"
#include "game/firefighting/PlayerAnimationController.h"
#include "engine/animation/Animator.h"
#include "game/enemies/Robot_Destroy.h"
#include "tests/game/mission/MissionFixture.h"

namespace quench::game {
namespace {

class FireTest : public MissionFixture {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because the wiring below uses the hud and controller it
    // provides.
    MissionFixture::SetUp();
    GameObject& barObject = h.object("FireBar");
    bar = &barObject.addComponent<Image>();
    banner = &h.object("WELLDONE");
    banner->setActive(false);
    water = &h.object("Hose").addComponent<newcollision>();
    water->imge = &barObject;
    water->WELLDONE = banner;
    water->script = hud;
    water->Levels = controller->Levels;
    h.frames(1);
    // The mission is confirmed before the robot's death is raised, and that event opens the fire
    // group whose first child the tests spray.
    hud->BtnOk();
    Robot_Destroy::onSHootingRobotDeath.raise();  // opens the fire of level 1
    fire = &fireGroup(1).transform().child(0)->gameObject();
  }
  // Calling the callback directly makes the number of hits exact, with no particle simulation
  // involved.
  void hit(int n, GameObject& what) {
    for (int i = 0; i < n; ++i) water->onParticleCollision(what);
  }
  Image* bar = nullptr;
  GameObject* banner = nullptr;
  GameObject* fire = nullptr;
  newcollision* water = nullptr;
};

TEST_F(FireTest, GoesOutOnThe101stHitNotTheHundredthAndOnlyOnce) {
  hit(100, *fire);
  EXPECT_GT(bar->fillAmount(), 0);
  EXPECT_FALSE(GameConstants::isGameOver);
  hit(1, *fire);
  EXPECT_EQ(bar->fillAmount(), 0);
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_TRUE(GameConstants::isfire);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_EQ(h.log().count("firestop"), 1);
  EXPECT_EQ(h.log().count("good"), 202) << "two lines per accepted hit";
  hit(5, *fire);  // more water in the same frame: no second success
  EXPECT_EQ(h.log().count("firestop"), 1);
  // The success dialog comes about 2 s after the fire goes out, so the checks at 1.9 s and 2.1 s
  // lie on either side of it.
  h.seconds(1.9, 0.1f);
  EXPECT_FALSE(active(hud->dia_success));
  h.seconds(0.2, 0.1f);
  EXPECT_TRUE(active(hud->dia_success));
  EXPECT_EQ(h.settings().getInt("Score"), 400);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1) << "refilled for the next mission";
  h.seconds(5, 0.1f);
  EXPECT_EQ(h.settings().getInt("Score"), 400) << "late runs once";
}

TEST_F(FireTest, OnlyTheObjectNamedFireCounts) {
  // These names differ from the accepted one by case, a trailing space, a suffix and a prefix, so
  // only an exact match may drain the bar.
  for (const char* name : {"Fire", "fire ", "fire(Clone)", "bigfire"}) {
    GameObject& other = h.object(name);
    hit(3, other);
  }
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  EXPECT_EQ(h.log().count("good"), 0);
}

TEST_F(FireTest, AnEndedMissionGetsNoBannerWhenTheBarEmpties) {
  // With the mission already over, the bar still empties but the success steps are skipped.
  GameConstants::isGameOver = true;
  hit(101, *fire);
  EXPECT_EQ(bar->fillAmount(), 0);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(GameConstants::isfire);
  EXPECT_EQ(h.log().count("firestop"), 0);
}

TEST(PlayerAnimationControllerTest, ActionsSetTheAnimatorFlagsAndTheHose) {
  testing::Harness h;
  GameObject& model = h.object("Model");
  auto& animator = model.addComponent<Animator>();
  for (const char* p : {"Pipe", "Fire", "Water"}) animator.addParameter(p, AnimatorParameterType::Bool);
  GameObject& hose = h.object("Hose");
  // The hose starts inactive so that EnableHose has a visible effect.
  hose.setActive(false);
  auto& pac = model.addComponent<PlayerAnimationController>();
  pac.hose = &hose;
  pac.FireBulletReleased();
  EXPECT_FALSE(animator.getBool("Fire"));
  pac.FireBulletPressed();
  EXPECT_TRUE(animator.getBool("Fire"));
  pac.EnableHose();
  EXPECT_TRUE(animator.getBool("Water"));
  EXPECT_TRUE(hose.activeSelf());
  pac.DisableHose();
  EXPECT_FALSE(hose.activeSelf());
  pac.PlayPipeAnimation();
  EXPECT_TRUE(animator.getBool("Pipe"));
}

}  // namespace
}  // namespace quench::game

/*
 * Checks how a gun spends, refuses and refills rounds, and what its shots do to a robot. The
 * fixture places a camera at the origin and a robot straight ahead of it; tests raise the static
 * OnSHoot event, which the gun answers at once, without a frame in between. Time still has to pass
 * in frames, since a shot is accepted only when the interval since the last one is over. The
 * magazine starts empty, so most tests reload first.
 */
#include "game/weapons/Gun.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/Robot_Destroy.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/WeaponRules.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(RefillTest, FillsFromTheSpareRounds) {
  struct Case {
    int cur, max, inv, wantCur, wantInv;
  };
  const Case cases[] = {{3, 12, 24, 12, 15}, {3, 12, 5, 8, 0}, {12, 12, 4, 12, 4}, {0, 12, 0, 0, 0}, {0, 12, 12, 12, 0}};
  // Taken by value because refillMagazine changes cur and inv in place. With 3 of 12 loaded, 9 are
  // needed: 24 spare leave 15, while 5 spare bring the magazine to 8 and run out.
  for (Case c : cases) {
    refillMagazine(c.cur, c.max, c.inv);
    EXPECT_EQ(c.cur, c.wantCur);
    EXPECT_EQ(c.inv, c.wantInv);
  }
}

class GunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    GameObject& cam = h.object("Camera");
    camera = &cam.transform();
    GameObject& g = h.object("Gun");
    gun = &g.addComponent<Gun>();
    gun->camera1 = camera;
    // A robot 10 m ahead with one "Weapon" body part.
    GameObject& root = h.object("Robot");
    root.transform().setPosition({0, 0, 10});
    robot = &root.addComponent<Robot_Destroy>();
    robot->Robot_health = 30;
    robot->sniperrifle_damage = 10;
    GameObject& part = h.object("Body", &root);
    part.setTag("Weapon");
    part.addComponent<BoxCollider>().size = {2, 2, 2};
  }
  // Longer than the interval between shots; the 0.3 s used further down is shorter.
  void waitPastRate() { h.seconds(0.6, 0.02f); }
  testing::Harness h;
  Transform* camera = nullptr;
  Gun* gun = nullptr;
  Robot_Destroy* robot = nullptr;
};

TEST_F(GunTest, EmptyGunCannotFireUntilReloaded) {
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 0);
  EXPECT_FLOAT_EQ(robot->Robot_health, 30);
  gun->Reload();
  EXPECT_EQ(gun->curAmmo, 12);
  // The 24 spare rounds less the 12 that went into the empty magazine.
  EXPECT_EQ(gun->inventoryAmmo, 12);
  GamePlayScript::OnSHoot.raise(false);  // a release counts as an attempt too
  EXPECT_EQ(gun->curAmmo, 11);
  EXPECT_FLOAT_EQ(robot->Robot_health, 20) << "a body-part hit removes the robot's sniperrifle_damage";
}

TEST_F(GunTest, ShotsCloserThanTheRateAreRefusedAndTheGunIsNotReadyAtFirst) {
  gun->Reload();
  h.frames(1, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 12) << "not ready in its first RateOfSpeed seconds";
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 11);
  h.seconds(0.3, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 11) << "0.3 s later is too soon";
  // A refused attempt does not restart the interval: 0.3 + 0.3 s have passed since the last real
  // shot, so the next one is accepted.
  h.seconds(0.3, 0.02f);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 10);
}

TEST_F(GunTest, ReloadModeRefusesShotsAndDisabledGunIgnoresTheEvent) {
  gun->Reload();
  gun->svumode = 4;
  // Waiting out the interval first means that the refusal can come only from mode 4.
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 12);
  gun->svumode = 0;
  // While disabled the gun does not react to the event, and enabling it again is enough to make it
  // listen.
  gun->setEnabled(false);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 12);
  gun->setEnabled(true);
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 11);
}

TEST_F(GunTest, AMissStillSpendsARound) {
  gun->Reload();
  // Turning the camera alone makes the shot miss, because shots are aimed along camera1 and not
  // along the gun object.
  camera->setEulerAngles({0, 180, 0});  // facing away from the robot
  waitPastRate();
  GamePlayScript::OnSHoot.raise(true);
  EXPECT_EQ(gun->curAmmo, 11);
  EXPECT_FLOAT_EQ(robot->Robot_health, 30);
}

}  // namespace
}  // namespace quench::game

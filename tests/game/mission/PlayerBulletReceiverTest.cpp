/*
 * Follows a robot's shot from the gun's shared hit event through the receiver on the player to
 * health, flinch direction and death. The fixture builds the player, robotAt adds an armed robot,
 * and stepping frames makes it fire. Both the hit event and the death notification are static, so
 * handlers must be taken off again when a test ends.
 */
#include "game/mission/PlayerBulletReceiver.h"

#include <gtest/gtest.h>

#include "game/enemies/Robot_Gun.h"
#include "packages/character/CharacterNotifications.h"
#include "packages/character/Health.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

// The kit's player (controller and health) with the receiver, facing +z, and a robot whose
// gun always has the player in range.
class PlayerBulletReceiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &h.object("Player");
    player->setTag("Player");
    player->addComponent<character::ThirdPersonController>();
    health = &player->addComponent<character::Health>();
    player->addComponent<PlayerBulletReceiver>();
    deathId = character::CharacterNotifications::onPlayerDeath.add([this] { ++deaths; });
  }
  // The handler captures this fixture, so leaving it registered would let a later test's death
  // call into a destroyed object.
  void TearDown() override { character::CharacterNotifications::onPlayerDeath.remove(deathId); }

  // The robots stand 10 units away, between the stop distance of 2 and the shoot distance of 50.
  // With frames of 0.125 s the tests count one shot per five frames, or 0.625 s, so 40 frames give
  // eight shots.
  Robot_Gun& robotAt(Vector3 at, int power) {
    GameObject& r = h.object("Robot");
    r.transform().setPosition(at);
    Robot_Move& m = r.addComponent<Robot_Move>();
    m.stop_distance = 2;
    m.shoot_distance = 50;
    Robot_Gun& g = r.addComponent<Robot_Gun>();
    g.robot_move = &m;
    g.hitPower = power;
    g.RateOfSpeed = 0.5f;
    return g;
  }

  testing::Harness h;
  GameObject* player = nullptr;
  character::Health* health = nullptr;
  int deaths = 0;
  Event<>::HandlerId deathId = 0;
};

TEST_F(PlayerBulletReceiverTest, RobotGunHitsReachThePlayerOnlyWhileEnabled) {
  auto& receiver = *player->getComponent<PlayerBulletReceiver>();
  character::DamageData hit;
  hit.value = 10;
  Robot_Gun::onBulletHitPlayer.raise(hit, false);
  EXPECT_FLOAT_EQ(health->health, 90);
  receiver.setEnabled(false);
  Robot_Gun::onBulletHitPlayer.raise(hit, false);
  EXPECT_FLOAT_EQ(health->health, 90);
  // Disabling the receiver removes its handler from the event, rather than leaving it there to
  // ignore hits.
  EXPECT_EQ(Robot_Gun::onBulletHitPlayer.handlerCount(), 0u);
}

TEST_F(PlayerBulletReceiverTest, EachShotTakesItsPowerAndFlinchesTowardTheShooter) {
  struct Case {
    Vector3 robot;
    character::HitSide side;
  };
  // The player looks along +z, so a robot at +x is on the right and one at -z is behind. Four
  // shots of 3 take health from 100 to 88.
  const Case cases[] = {{{0, 0, 10}, character::HitSide::Front},
                        {{0, 0, -10}, character::HitSide::Back},
                        {{10, 0, 0}, character::HitSide::Right},
                        {{-10, 0, 0}, character::HitSide::Left}};
  float expected = 100;
  for (const Case& c : cases) {
    Robot_Gun& g = robotAt(c.robot, 3);
    h.frames(5, 0.125f);  // one shot
    expected -= 3;
    EXPECT_EQ(health->health, expected);
    ASSERT_TRUE(health->lastHitReaction());
    EXPECT_EQ(health->lastHitReaction()->side, c.side) << character::hitSideName(c.side);
    EXPECT_EQ(health->lastHitReaction()->kind, character::HitReaction::Kind::Reaction);
    // The robot is removed and a frame run before the next one arrives, so that just one gun
    // contributes to each expected value.
    h.world().destroy(g.gameObject());
    h.frames(1, 0.125f);
  }
}

TEST_F(PlayerBulletReceiverTest, RunningOutOfHealthKillsThePlayerOnce) {
  robotAt({0, 0, 10}, 30);
  // Hits of 30 take health through 70, 40 and 10 to 0, where it stops instead of reaching -20. The
  // four shots after that must not report another death.
  h.frames(40, 0.125f);  // eight shots
  EXPECT_EQ(health->health, 0);
  EXPECT_TRUE(player->getComponent<character::ThirdPersonController>()->isDead());
  EXPECT_EQ(h.log().count("player dead"), 1);
  EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerBulletReceiverTest, AnInactivePlayerTakesNoDamage) {
  robotAt({0, 0, 10}, 5);
  h.frames(5, 0.125f);
  EXPECT_EQ(health->health, 95);
  player->setActive(false);  // in the vehicle
  // Twenty frames would be four shots and 20 points of damage to an active player. Health stays at
  // 95, and the first five frames after the return cost 5 again.
  h.frames(20, 0.125f);
  EXPECT_EQ(health->health, 95);
  player->setActive(true);
  h.frames(5, 0.125f);
  EXPECT_EQ(health->health, 90);
}

}  // namespace
}  // namespace quench::game

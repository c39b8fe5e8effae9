#include "game/enemies/Robot_Gun.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

// A robot whose Robot_Move is switched off, so a test sets CanShoot itself, and guns on it.
class RobotGunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<ParticleSimulation>();
    hitId = Robot_Gun::onBulletHitPlayer.add([this](const character::DamageData& d, bool reaction) {
      hits.push_back(d);
      reactions.push_back(reaction);
    });
  }
  void TearDown() override { Robot_Gun::onBulletHitPlayer.remove(hitId); }

  GameObject& makePlayer(Vector3 at = {0, 0, 10}) {
    GameObject& p = h.object("Player");
    p.setTag("Player");
    p.transform().setPosition(at);
    return p;
  }
  Robot_Gun& gun(float rate = 0.5f, int power = 1) {
    if (!robot) {
      robot = &h.object("Robot");
      move = &robot->addComponent<Robot_Move>();
      move->setEnabled(false);
    }
    GameObject& g = h.object("Gun", robot);
    GameObject& flash = h.object("Flash", &g);
    auto& ps = flash.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionRate = 300;
    Light& light = h.object("Light", &g).addComponent<Light>();
    light.range = 7;
    Robot_Gun& gun = g.addComponent<Robot_Gun>();
    gun.RateOfSpeed = rate;
    gun.hitPower = power;
    gun.robot_move = move;
    gun._MuzzleFlash = {&flash.transform()};
    gun._Light = {&light};
    return gun;
  }
  static ParticleSystem& flashOf(Robot_Gun& g) { return *g._MuzzleFlash[0]->gameObject().getComponent<ParticleSystem>(); }
  static float lightOf(Robot_Gun& g) { return g._Light[0]->range; }
  // Frames (1-based) in which the gun's flash was switched on, over `n` frames of `delta`.
  std::vector<int> shotFrames(Robot_Gun& g, int n, float delta) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i) {
      h.frames(1, delta);
      if (flashOf(g).isEmitting()) out.push_back(i);
    }
    return out;
  }

  testing::Harness h;
  GameObject* robot = nullptr;
  Robot_Move* move = nullptr;
  std::vector<character::DamageData> hits;
  std::vector<bool> reactions;
  Event<const character::DamageData&, bool>::HandlerId hitId = 0;
};

TEST_F(RobotGunTest, ShotsAreSpacedByTheFirstWholeFramesThatPassTheRate) {
  struct Case {
    float delta, rate;
    std::vector<int> frames;
  };
  // Deltas that add up exactly, so "more than RateOfSpeed" is decided without rounding.
  const Case cases[] = {
      {0.125f, 0.5f, {5, 10, 15}},   // 4 frames reach 0.5 exactly, which is not more
      {0.25f, 0.5f, {3, 6, 9, 12}},
      {0.125f, 0.375f, {4, 8, 12}},
      {0.125f, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},  // every frame in range
  };
  for (const Case& c : cases) {
    testing::Harness local;
    GameObject& p = local.object("Player");
    p.setTag("Player");
    GameObject& r = local.object("Robot");
    Robot_Move& m = r.addComponent<Robot_Move>();
    m.setEnabled(false);
    m.CanShoot = true;
    Robot_Gun& g = r.addComponent<Robot_Gun>();
    g.RateOfSpeed = c.rate;
    g.robot_move = &m;
    std::vector<int> fired;
    const size_t before = hits.size();
    const int n = c.frames.back();
    for (int i = 1; i <= n; ++i) {
      const size_t had = hits.size();
      local.frames(1, c.delta);
      if (hits.size() > had) fired.push_back(i);
    }
    EXPECT_EQ(fired, c.frames) << "delta " << c.delta << " rate " << c.rate;
    EXPECT_EQ(hits.size() - before, c.frames.size());
  }
}

TEST_F(RobotGunTest, EveryShotIsAHitRecordFilledFieldByField) {
  GameObject& p = makePlayer({3, 0.5f, 9});
  Robot_Gun& g = gun(0.5f, 7);
  move->CanShoot = true;
  h.frames(5, 0.125f);
  ASSERT_EQ(hits.size(), 1u);
  const character::DamageData& d = hits[0];
  EXPECT_EQ(d.value, 7);
  EXPECT_EQ(d.staminaBlockCost, 5);
  EXPECT_EQ(d.staminaRecoveryDelay, 1);
  EXPECT_TRUE(d.ignoreDefense);
  EXPECT_FALSE(d.activeRagdoll);
  EXPECT_EQ(d.sender.get(), &g.transform());
  EXPECT_EQ(d.receiver.get(), &p.transform());
  EXPECT_EQ(d.hitPosition, (Vector3{3, 2, 9}));
  EXPECT_EQ(d.recoil_id, 0);
  EXPECT_EQ(d.reaction_id, 0);
  EXPECT_EQ(d.attackName, "Hit");
  EXPECT_TRUE(reactions[0]);

  // The next shot reads where the player is then.
  p.transform().setPosition({-4, 0, 2});
  h.frames(5, 0.125f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].hitPosition, (Vector3{-4, 1.5f, 2}));
}

TEST_F(RobotGunTest, MuzzleEmitsInTheShotFrameAndLightsBurnAboutATenthAfter) {
  makePlayer();
  Robot_Gun& g = gun(0.25f);
  move->CanShoot = true;
  const float dt = 1.0f / 32;  // 0.25 s is 8 frames; the lights count 4 frames to pass 0.1 s
  std::vector<float> ranges;
  std::vector<bool> emitting;
  for (int i = 1; i <= 18; ++i) {
    h.frames(1, dt);
    ranges.push_back(lightOf(g));
    emitting.push_back(flashOf(g).isEmitting());
  }
  // Shots in frames 9 and 18 (the counter passes 0.25 s in the 9th frame after each reset).
  for (int i = 1; i <= 18; ++i) {
    const bool shot = i == 9 || i == 18;
    const bool lit = (i >= 10 && i <= 13);
    EXPECT_EQ(emitting[static_cast<size_t>(i - 1)], shot) << "frame " << i;
    EXPECT_EQ(ranges[static_cast<size_t>(i - 1)], lit ? 5 : 0) << "frame " << i;
  }
  EXPECT_GT(flashOf(g).particleCount(), 0u) << "the flash did emit";
}

// The gun keeps the emitter it found, but follows what happens to the flash objects: an emitter
// replaced, one added to a bare flash, and the flash list pointed elsewhere.
TEST_F(RobotGunTest, MuzzleFlashFollowsItsEmitterWhenComponentsAndEntriesChange) {
  makePlayer();
  Robot_Gun& g = gun(0.5f);
  move->CanShoot = true;
  // Frames until the next shot; its flash emits in that frame.
  auto nextShot = [&] {
    const size_t before = hits.size();
    for (int i = 0; i < 10 && hits.size() == before; ++i) h.frames(1, 0.125f);
    ASSERT_GT(hits.size(), before);
  };
  GameObject& flash = g._MuzzleFlash[0]->gameObject();
  nextShot();
  ASSERT_TRUE(flash.getComponent<ParticleSystem>()->isEmitting());

  h.world().destroy(*flash.getComponent<ParticleSystem>());
  auto& replacement = flash.addComponent<ParticleSystem>();
  replacement.playOnAwake = false;
  nextShot();
  EXPECT_TRUE(replacement.isEmitting()) << "the new emitter flashes";

  GameObject& bare = h.object("Bare");
  g._MuzzleFlash = {&bare.transform()};
  nextShot();  // nothing to flash: no harm
  auto& late = bare.addComponent<ParticleSystem>();
  late.playOnAwake = false;
  nextShot();
  EXPECT_TRUE(late.isEmitting()) << "an emitter added later is found";
}

TEST_F(RobotGunTest, SeveralGunsFireIndependently) {
  makePlayer();
  Robot_Gun& fast = gun(0.25f, 1);
  Robot_Gun& slow = gun(0.5f, 2);
  move->CanShoot = true;
  h.frames(40, 0.125f);  // 5 s
  std::map<const Transform*, int> bySender;
  for (const auto& d : hits) bySender[d.sender.get()] += 1;
  EXPECT_EQ(bySender[&fast.transform()], 13);  // every 3rd frame
  EXPECT_EQ(bySender[&slow.transform()], 8);   // every 5th frame
}

TEST_F(RobotGunTest, LeavingRangeDoesNotResetTheCounter) {
  makePlayer();
  Robot_Gun& g = gun(0.5f);
  move->CanShoot = true;
  h.frames(5, 0.125f);
  ASSERT_EQ(hits.size(), 1u);
  move->CanShoot = false;
  h.frames(2, 0.125f);  // 0.25 s out of range
  move->CanShoot = true;
  h.frames(3, 0.125f);  // 0.625 s since the shot by the end of this
  EXPECT_EQ(hits.size(), 2u);
  move->CanShoot = false;
  h.frames(80, 0.125f);  // long out of range: ready at once when it comes back
  EXPECT_FALSE(flashOf(g).isEmitting());
  EXPECT_FLOAT_EQ(g.rateCounter(), 0.625f) << "the counter stops growing once past the rate";
  move->CanShoot = true;
  h.frames(1, 0.125f);
  EXPECT_EQ(hits.size(), 3u);
}

TEST_F(RobotGunTest, WithoutSubscribersTheEffectsStillFireAtTheRate) {
  Robot_Gun::onBulletHitPlayer.remove(hitId);
  hitId = 0;
  makePlayer();
  Robot_Gun& g = gun(0.5f);
  move->CanShoot = true;
  EXPECT_EQ(shotFrames(g, 15, 0.125f), (std::vector<int>{5, 10, 15}));
}

TEST_F(RobotGunTest, WithoutAPlayerEachGunSaysSoOnceAndHitsNoOne) {
  Robot_Gun& a = gun(0.5f);
  gun(0.5f);
  move->CanShoot = true;
  h.frames(20, 0.125f);
  EXPECT_EQ(h.log().count("no player tag in heirarchy , plz add a player in the scene"), 2);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(shotFrames(a, 5, 0.125f), (std::vector<int>{5})) << "the gun still flashes";
}

}  // namespace
}  // namespace quench::game

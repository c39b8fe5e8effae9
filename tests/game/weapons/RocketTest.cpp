/*
 * Flies rockets through a physics world and checks path, wobble, trail and the moment and place of
 * the burst. A rocket is created from the template, marked as fired or waiting, and moved on by
 * running frames; it bursts when something lies within 1.4 m ahead or when more than 10 s have
 * passed. Bursting destroys the rocket and leaves explosion clones among the scene roots, where
 * the helpers look for them. Tests therefore hold a Ref to the rocket and save its position before
 * each frame.
 */
#include "game/weapons/Rocket.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneBuilder.h"
#include "tests/game/weapons/RocketTemplates.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

class RocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<ParticleSimulation>();
  }
  Rocket& rocket(float speed, int scatter, bool fired = true, Vector3 at = {}) {
    auto prefab = testkit::writeRocketTemplates(assets, speed, scatter);
    GameObject& r = instantiateTemplate(h.world(), *prefab, at, Quaternion::identity());
    auto* rk = r.getComponent<Rocket>();
    // Set before any frame runs, so a waiting rocket never gets a moment of flight.
    rk->Activate = fired;
    return *rk;
  }
  int count(const std::string& name) {
    int n = 0;
    // Objects already marked for destruction do not count, even if they are still listed as roots.
    for (GameObject* r : h.world().roots()) n += r->name() == name && !r->isBeingDestroyed();
    return n;
  }
  GameObject* root(const std::string& name) {
    for (GameObject* r : h.world().roots())
      if (r->name() == name) return r;
    // Callers use the result directly, so they need a burst to have happened first.
    return nullptr;
  }
  void wall(float z) {
    GameObject& w = h.object("Wall");
    w.transform().setPosition({0, 0, z});
    w.addComponent<BoxCollider>().size = {10, 10, 0.2f};
  }
  static ParticleSystem* emitter(const Rocket& r, const char* child) {
    return r.transform().find(child)->gameObject().getComponent<ParticleSystem>();
  }

  testing::TempAssets assets;
  testing::Harness h;
};

TEST_F(RocketTest, ALoadedRocketWaitsWithItsTrailOff) {
  Rocket& r = rocket(10, 0, false, {1, 2, 3});
  h.seconds(1);
  // Exact equality is meant: a waiting rocket must not move at all.
  EXPECT_EQ(r.transform().position(), (Vector3{1, 2, 3}));
  EXPECT_FALSE(emitter(r, "Smoke")->isEmitting());
  EXPECT_FALSE(emitter(r, "Fire")->isEmitting());
}

TEST_F(RocketTest, WithoutScatterItFliesDeadStraightAndTrails) {
  Rocket& r = rocket(10, 0);
  h.seconds(3, 0.05f);  // past the first wobble change at 2 s
  EXPECT_NEAR(r.transform().position().z, 30, 0.01f);
  EXPECT_NEAR(r.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(r.transform().position().y, 0, 1e-4f);
  EXPECT_EQ(r.wobble(), 0);
  EXPECT_TRUE(emitter(r, "Smoke")->isEmitting());
  EXPECT_TRUE(emitter(r, "Fire")->isEmitting());
}

TEST_F(RocketTest, AScatterOfOneWobblesByZeroOrMinusOne) {
  std::vector<Rocket*> rockets;
  // Speed 0 keeps the rockets where they are, and with no colliders in the scene nothing sets them
  // off.
  for (int i = 0; i < 20; ++i) rockets.push_back(&rocket(0, 1, true, {float(i), 0, 0}));
  std::set<int> seen;
  // Stopping at 9.5 s also stays below the 10 s lifetime, so the plain pointers remain valid.
  // Twenty rockets with four changes each give 80 draws, enough to make missing either value very
  // unlikely.
  for (int f = 0; f < 190; ++f) {  // 9.5 s: four wobble changes each
    h.frames(1, 0.05f);
    for (Rocket* r : rockets) seen.insert(r->wobble());
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0})) << "the upper bound is excluded";
}

TEST_F(RocketTest, MeetingNothingItBurstsTenSecondsAfterLaunchAndTheSmokeLingers) {
  Rocket& r = rocket(4, 0);
  Ref<GameObject> self(&r.gameObject());
  // Taken while the rocket still exists, because the smoke object is cut loose in the burst and
  // must be followed on its own.
  Ref<Transform> smoke = r.Smoke;
  h.seconds(9.9, 0.05f);
  ASSERT_TRUE(self);
  EXPECT_EQ(count("Boom(Clone)"), 0);
  Vector3 last;
  while (self) {
    // Saved before each frame, as the rocket can no longer be asked after the one that destroys
    // it. In that frame it still moves 4 * 0.05 = 0.2 m before it bursts.
    last = self->transform().position();
    h.frames(1, 0.05f);
  }
  EXPECT_GT(h.time().time, 10.0);
  EXPECT_LT(h.time().time, 10.11);
  EXPECT_EQ(count("Boom(Clone)"), 1);
  EXPECT_EQ(count("Flash(Clone)"), 1);
  // Placed 1.4 m ahead of where the rocket was in its last frame.
  EXPECT_NEAR(root("Boom(Clone)")->transform().position().z, last.z + 4 * 0.05f + 1.4f, 1e-3f);
  ASSERT_TRUE(smoke) << "the trail outlives the rocket";
  EXPECT_EQ(smoke->parent(), nullptr);
  EXPECT_FALSE(smoke->gameObject().getComponent<ParticleSystem>()->isEmitting());
  h.seconds(6.8, 0.05f);
  EXPECT_TRUE(smoke);
  // 6.8 + 0.3 = 7.1 s after the burst, just past the 7 s that the smoke is kept.
  h.seconds(0.3, 0.05f);
  EXPECT_FALSE(smoke) << "gone 7 s after the burst";
}

TEST_F(RocketTest, ItBurstsWhenSomethingLiesWithinReachAhead) {
  wall(20);  // its near face at 19.9
  Rocket& r = rocket(10, 0);
  Ref<GameObject> self(&r.gameObject());
  float lastZ = 0;
  // The time limit ends the loop if no burst comes; at 10 m/s the wall is in reach after about
  // 1.85 s.
  while (self && h.time().time < 5) {
    lastZ = self->transform().position().z;
    h.frames(1, 1.0f / 60.0f);
  }
  ASSERT_FALSE(self);
  const float burstZ = lastZ + 10.0f / 60.0f;  // its position in the frame it burst
  EXPECT_GE(burstZ, 19.9f - 1.4f);
  // Reach is tested once a frame, so the burst comes at z = 18.5 or up to one step of 0.167 m
  // later.
  EXPECT_LT(burstZ, 19.9f - 1.4f + 10.0f / 60.0f);
  EXPECT_NEAR(root("Boom(Clone)")->transform().position().z, burstZ + 1.4f, 1e-3f);
}

TEST_F(RocketTest, ReachAndLifetimeEndingInOneFrameGiveTwoBursts) {
  rocket(0, 0);
  // 0.25 is exact in binary, so forty steps add up to exactly 10 with no rounding error.
  h.frames(40, 0.25f);  // exactly 10 s of flight: not yet more than 10
  EXPECT_EQ(count("Boom(Clone)"), 0);
  // Added only now, since its near face at 0.9 is within the 1.4 m reach and would have set the
  // rocket off at once. In the next frame both conditions hold, and each makes its own pair of
  // explosions.
  wall(1);
  h.frames(1, 0.25f);
  EXPECT_EQ(count("Boom(Clone)"), 2);
  EXPECT_EQ(count("Flash(Clone)"), 2);
}

}  // namespace
}  // namespace quench::game

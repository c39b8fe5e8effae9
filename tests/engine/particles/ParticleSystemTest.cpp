/*
 * Checks how a particle system emits, ages, moves and collides by running a small world for a set
 * number of frames and then reading the result. The fixture registers physics and particle
 * simulation on one harness world, and its helpers build an emitter with plain settings and box
 * walls. A test sets the fields it needs, starts emission with play() or emit(), then advances
 * time. Collision tests attach a HitLog to the objects involved, so that the calls on both sides
 * of a hit can be compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

// Counts particle-collision calls per frame and per other object's name.
class HitLog : public Behaviour {
 public:
  std::map<std::string, int> byOther;
  std::map<uint64_t, int> perFrame;  ///< frame → calls
  void onParticleCollision(GameObject& other) override {
    ++byOther[other.name()];
    // A frame without a call gets no entry, so perFrame.size() counts just the frames that had
    // one.
    ++perFrame[world().time().frameCount];
  }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest()
      : physics(h.world().addSystem<PhysicsWorld>()), particles(h.world().addSystem<ParticleSimulation>()) {}

  // A system at `at` aimed along +z, not playing, with the given fields applied before playing.
  ParticleSystem& emitter(Vector3 at = {}) {
    GameObject& go = h.object("hose");
    go.transform().setPosition(at);
    auto& ps = go.addComponent<ParticleSystem>();
    ps.stop(true);
    // With rate 0, only a rate, a burst or an emit() call from the test makes particles. The 10 s
    // lifetime outlasts the tests that keep it, so in those a falling count cannot come from age.
    ps.emissionRate = 0;
    ps.spreadAngle = 0;
    ps.startSpeed = 10;
    ps.startLifetime = 10;
    return ps;
  }
  BoxCollider& wall(const std::string& name, Vector3 at, Vector3 size = {4, 4, 0.2f}) {
    GameObject& go = h.object(name);
    go.transform().setPosition(at);
    auto& c = go.addComponent<BoxCollider>();
    // At the default depth of 0.2 the face towards the emitter lies 0.1 m before `at`: a wall at z
    // = 3 is met at z = 2.9.
    c.size = size;
    return c;
  }

  // Must stay declared above the two references: members are initialised in declaration order, and
  // both initialisers call h.world().
  testing::Harness h;
  PhysicsWorld& physics;
  ParticleSimulation& particles;
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitOverTheCycleAndLoop) {
  ParticleSystem& ps = emitter();
  ps.emissionRate = 10;
  ps.duration = 1;
  ps.addBurst(0.5f, 7);
  ps.play();
  h.frames(4, 0.1f);  // 0.4 s
  EXPECT_EQ(ps.particleCount(), 4u);
  h.frames(1, 0.1f);  // crosses 0.5 s
  EXPECT_EQ(ps.particleCount(), 5u + 7u);
  h.frames(10, 0.1f);  // into the second cycle, past its burst
  // At 1.5 s, 10 a second gives 15, and the bursts at 0.5 s and 1.5 s give 2 * 7 = 14.
  EXPECT_EQ(ps.particleCount(), 15u + 14u);
  EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingButPlaysUntilItsParticlesDie) {
  ParticleSystem& ps = emitter();
  ps.looping = false;
  ps.duration = 0.5f;
  ps.emissionRate = 20;
  ps.startLifetime = 1;
  ps.play();
  h.frames(10, 0.1f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 10u) << "half a second of emission, none old enough to die yet";
  // Emission ended at 0.5 s, so the last particle is due to die at about 1.5 s; the clock now
  // reaches 1.6 s.
  h.frames(6, 0.1f);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, StopAndMaxParticlesLimitEmission) {
  ParticleSystem& ps = emitter();
  ps.emissionRate = 100;
  ps.maxParticles = 30;
  ps.play();
  h.frames(10, 0.1f);
  EXPECT_EQ(ps.particleCount(), 30u);
  // A plain stop() ends emission but leaves the live particles, which keep the system playing;
  // stop(true) ends both at once.
  ps.stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  ps.stop(true);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyInsideTheConeAndChangeSizeAndColourOverLife) {
  ParticleSystem& ps = emitter();
  ps.transform().setEulerAngles({0, 90, 0});  // forward is +x
  ps.spreadAngle = 20;
  ps.startSize = 2;
  ps.sizeStart = 1;
  ps.sizeEnd = 0;
  ps.colorStart = Color{1, 0, 0, 1};
  ps.colorEnd = Color{0, 0, 1, 0};
  ps.startLifetime = 1;
  ps.emit(200);
  h.frames(5, 0.1f);  // half their life
  ASSERT_EQ(ps.particles().size(), 200u);
  float widest = 0;
  for (const Particle& p : ps.particles()) {
    const float angle = Vector3::angle(p.velocity, Vector3::right());
    widest = std::max(widest, angle);
    EXPECT_NEAR(p.velocity.length(), 10, 1e-3f);
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    // 0.5 s at 10 m/s puts every particle 5 m from the origin, whatever its direction in the cone.
    EXPECT_NEAR((p.position - Vector3::zero()).length(), 5.0f, 1e-3f);
  }
  EXPECT_LE(widest, 20.0f + 1e-3f);
  EXPECT_GT(widest, 15.0f) << "the cone is filled, not only its axis";
}

TEST_F(ParticleSystemTest, GravityModifierScalesTheWorldsGravity) {
  ParticleSystem& ps = emitter();
  ps.startSpeed = 0;
  ps.gravityModifier = 0.5f;
  ps.emit(1);
  h.frames(10, 0.1f);
  // Stops the test here if the particle is gone, since the next line indexes the list.
  ASSERT_EQ(ps.particleCount(), 1u);
  EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, CollisionMessagesGoOncePerColliderPerFrameToBothSides) {
  ParticleSystem& ps = emitter();
  ps.collision = true;
  ps.emissionRate = 600;  // ten particles a frame at 60 frames a second
  ps.spreadAngle = 10;
  auto& emitterLog = ps.gameObject().addComponent<HitLog>();
  BoxCollider& near = wall("near", {0, 0, 5}, {0.5f, 4, 0.2f});  // takes the middle of the spray
  BoxCollider& far = wall("far", {0, 0, 8});
  auto& nearLog = near.gameObject().addComponent<HitLog>();
  auto& farLog = far.gameObject().addComponent<HitLog>();
  ps.play();
  h.frames(120);

  ASSERT_FALSE(emitterLog.perFrame.empty());
  // Two walls can be hit in one frame, so the emitter may hear two calls, one for each; a wall has
  // only the one emitter to hear from.
  for (auto& [frame, calls] : emitterLog.perFrame) EXPECT_LE(calls, 2) << "frame " << frame;
  for (auto& [frame, calls] : nearLog.perFrame) EXPECT_EQ(calls, 1) << "frame " << frame;
  for (auto& [frame, calls] : farLog.perFrame) EXPECT_EQ(calls, 1) << "frame " << frame;
  // Many particles hit each wall each frame, yet each side hears once per frame: from the first
  // arrivals (0.5 s and 0.8 s at 10 m/s) to the end of the two seconds, nearly every frame.
  EXPECT_GT(nearLog.perFrame.size(), 80u);
  EXPECT_GT(farLog.perFrame.size(), 65u);
  EXPECT_EQ(emitterLog.byOther["near"], static_cast<int>(nearLog.perFrame.size()));
  EXPECT_EQ(emitterLog.byOther["far"], static_cast<int>(farLog.perFrame.size()));
  EXPECT_EQ(nearLog.byOther["hose"], static_cast<int>(nearLog.perFrame.size()));
  // The far wall is about 0.8 s of flight away, so 1 s empties the air; with a 10 s lifetime, age
  // cannot account for the zero.
  ps.stop();
  h.frames(60);
  EXPECT_EQ(ps.particleCount(), 0u) << "a hit kills a particle at full lifetime loss";
}

TEST_F(ParticleSystemTest, ParticleHittingABodysChildNamesTheBodyToTheEmitter) {
  ParticleSystem& ps = emitter();
  ps.collision = true;
  auto& emitterLog = ps.gameObject().addComponent<HitLog>();
  GameObject& robot = h.object("robot");
  auto& rb = robot.addComponent<Rigidbody>();
  rb.isKinematic = true;
  BoxCollider& armour = wall("armour", {0, 0, 4});
  armour.transform().setParent(&robot.transform());
  auto& armourLog = armour.gameObject().addComponent<HitLog>();
  h.frames(1, 0.02f);  // a fixed step: the armour joins the robot's body
  // With no spread, the five particles fly as one and hit in the same frame, hence one call on
  // each side.
  ps.emit(5);
  h.frames(60);
  EXPECT_EQ(emitterLog.byOther["robot"], 1);
  EXPECT_EQ(armourLog.byOther["hose"], 1);
  EXPECT_EQ(emitterLog.byOther.count("armour"), 0u);
}

TEST_F(ParticleSystemTest, BouncingParticleReflectsAndLosesPartOfItsLife) {
  ParticleSystem& ps = emitter();
  ps.collision = true;
  ps.collisionBounce = 1;
  ps.lifetimeLoss = 0.25f;
  ps.startLifetime = 4;
  wall("wall", {0, 0, 3});
  ps.emit(1);
  h.frames(30, 0.02f);  // reaches the wall at 0.29 s
  ASSERT_EQ(ps.particleCount(), 1u);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.velocity.z, -10, 1e-3f);
  EXPECT_LT(p.position.z, 2.9f);
  // 0.6 s of flight plus a quarter of the 4 s lifetime, taken by the hit, gives 1.6 s; that is
  // short of 4, so the particle survives.
  EXPECT_NEAR(p.age, 30 * 0.02f + 1.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, TriggersAreIgnoredUnlessAsked) {
  ParticleSystem& ps = emitter();
  ps.collision = true;
  BoxCollider& zone = wall("zone", {0, 0, 3});
  zone.isTrigger = true;
  auto& log = zone.gameObject().addComponent<HitLog>();
  h.frames(1, 0.02f);  // a fixed step: the trigger flag reaches Bullet
  ps.emit(1);
  h.frames(30, 0.02f);
  EXPECT_TRUE(log.byOther.empty());
  EXPECT_EQ(ps.particleCount(), 1u);
  ps.collideWithTriggers = true;
  // Removes the first particle, so that the one call counted below comes from the new one.
  ps.clear();
  ps.emit(1);
  h.frames(30, 0.02f);
  EXPECT_EQ(log.byOther["hose"], 1);
}

TEST_F(ParticleSystemTest, WithoutItsSystemAParticleSystemSaysWhatIsMissing) {
  // A separate world with no ParticleSimulation; the fixture's own world has one.
  testing::Harness bare;
  bare.object("smoke").addComponent<ParticleSystem>();
  EXPECT_TRUE(bare.log().containsSubstring("ParticleSystem on \"smoke\" will not move"));
  EXPECT_TRUE(bare.log().containsSubstring("world.addSystem<ParticleSimulation>()"));
}

}  // namespace
}  // namespace quench

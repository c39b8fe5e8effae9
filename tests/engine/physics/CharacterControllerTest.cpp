/*
 * Checks that a character capsule driven by move() falls, stands, slides, climbs and drops as the
 * shapes around it dictate. Tests build a scene from boxes, place the character a little above the
 * ground, press it down with one 1 m move, then call walk(), which alternates a move with one
 * physics step. Position, grounded state and collision flags are read afterwards. Order matters:
 * new or changed shapes get a physics step before the next move, so that the move meets them as
 * they now are.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace quench {
namespace {

using testing::PhysicsScene;

class TriggerCount : public Behaviour {
 public:
  int enters = 0;
  std::string lastOther;
  void onTriggerEnter(Collider& other) override {
    ++enters;
    lastOther = other.gameObject().name();
  }
};

class CharacterControllerTest : public PhysicsScene {
 protected:
  // A 2 m capsule of radius 0.5 standing with its feet at the object's origin.
  CharacterController& character(Vector3 feet) {
    GameObject& go = h.object("player");
    go.transform().setPosition(feet);
    auto& cc = go.addComponent<CharacterController>();
    // The centre is 1 m above the origin, half the 2 m height, so the object's position is that of
    // its feet.
    cc.center = {0, 1, 0};
    steps(1);  // the capsule's fields reach its Bullet object
    return cc;
  }
  // Walks `frames` times by `step` per frame, with a little gravity, as a player script would.
  int walk(CharacterController& cc, Vector3 step, int frames) {
    int flags = 0;
    for (int i = 0; i < frames; ++i) {
      // The flags of all frames are combined, so a contact in a single frame is enough to show in
      // the result. The 0.05 m downward part keeps the capsule pressed on the ground and makes it
      // fall where there is none.
      flags |= cc.move(step + Vector3{0, -0.05f, 0});
      steps(1);
    }
    return flags;
  }
  float feetY(const CharacterController& cc) { return cc.transform().position().y; }
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndStaysThere) {
  floor();
  CharacterController& cc = character({0, 0.5f, 0});
  EXPECT_FALSE(cc.isGrounded());
  const int flags = cc.move({0, -1, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_TRUE(flags & CollisionFlags::Below);
  EXPECT_NEAR(feetY(cc), cc.skinWidth, 5e-3f);
  walk(cc, {0.05f, 0, 0}, 20);
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(feetY(cc), cc.skinWidth, 5e-3f);
  EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StandingStillFollowsItsGroundWhenTheGroundChanges) {
  // A character pressed onto unchanged ground is not swept again; any change to that ground,
  // or to where the character is, must bring the sweeps back.
  struct Case {
    const char* name;
    void (*change)(BoxCollider& ground, CharacterController& cc);
    // Compared only when grounded is true; the -1 of the disabled ground is not read.
    float feet;  ///< (m) height of the feet above the skin once settled
    bool grounded;
  };
  // The floor is 1 m thick and centred at y = -0.5. Cutting its thickness to 0.8 puts its top at
  // -0.5 + 0.4 = -0.1, the same drop as moving it down by 0.1.
  const Case cases[] = {
      {"nothing changes", [](BoxCollider&, CharacterController&) {}, 0, true},
      {"ground lowered a little", [](BoxCollider& g, CharacterController&) { g.transform().translate({0, -0.1f, 0}); },
       -0.1f, true},
      {"ground made thinner", [](BoxCollider& g, CharacterController&) { g.size = {40, 0.8f, 40}; }, -0.1f, true},
      {"ground disabled", [](BoxCollider& g, CharacterController&) { g.setEnabled(false); }, -1, false},
      {"character lifted", [](BoxCollider&, CharacterController& cc) { cc.transform().translate({0, 0.1f, 0}); }, 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider& ground = floor();
    CharacterController& cc = character({0, 0.5f, 0});
    cc.move({0, -1, 0});
    // 30 frames with only the downward pull bring the character to rest before the change, so that
    // the change is what has to wake the sweeps.
    walk(cc, {}, 30);
    ASSERT_TRUE(cc.isGrounded());
    ASSERT_NEAR(feetY(cc), cc.skinWidth, 5e-3f);
    c.change(ground, cc);
    steps(1);
    const int flags = walk(cc, {}, 10);
    EXPECT_EQ(cc.isGrounded(), c.grounded);
    EXPECT_EQ((flags & CollisionFlags::Below) != 0, c.grounded);
    if (c.grounded) {
      EXPECT_NEAR(feetY(cc), cc.skinWidth + c.feet, 5e-3f);
    } else {
      // 10 frames of 0.05 m make a fall of 0.5 m; the bound of -0.4 leaves room for the skin.
      EXPECT_LT(feetY(cc), -0.4f) << "nothing under it: it falls by the motion";
    }
    // Both objects go before the next case, or this floor could still hold up the next character.
    h.world().destroy(ground.gameObject());
    h.world().destroy(cc.gameObject());
    steps(1);
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
  floor();
  box("wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // its face at x = 2
  CharacterController& cc = character({0, 0.2f, 0});
  cc.move({0, -1, 0});
  // 50 moves of 0.1 m ask for 5 m on each axis; the wall cuts x short while z keeps its full 5 m.
  const int flags = walk(cc, {0.1f, 0, 0.1f}, 50);
  EXPECT_TRUE(flags & CollisionFlags::Sides);
  EXPECT_NEAR(cc.transform().position().x, 2 - 0.5f - cc.skinWidth, 0.01f) << "held off the wall by the skin";
  EXPECT_NEAR(cc.transform().position().z, 5.0f, 0.02f) << "the part along the wall is kept";
  EXPECT_TRUE(cc.isGrounded());
}

struct LedgeCase {
  const char* name;
  float ledgeHeight;  ///< (m)
  bool climbs;
};

class LedgeTest : public CharacterControllerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, StepsOntoLedgesNoTallerThanTheStepOffset) {
  const LedgeCase& k = GetParam();
  floor();
  box("ledge", {0, k.ledgeHeight / 2, 4}, {4, k.ledgeHeight, 4});  // from z = 2 to 6
  CharacterController& cc = character({0, 0.2f, 0});
  // The cases at 0.29 and 0.32 lie close on either side of this limit.
  cc.stepOffset = 0.3f;
  cc.move({0, -1, 0});
  walk(cc, {0, 0, 0.05f}, 80);  // 4 m towards z = 4
  if (k.climbs) {
    EXPECT_NEAR(cc.transform().position().z, 4.0f, 0.01f);
    EXPECT_NEAR(feetY(cc), k.ledgeHeight + cc.skinWidth, 0.01f);
    EXPECT_TRUE(cc.isGrounded());
  } else {
    // Held at the foot: the rounded bottom meets the ledge's top edge a little before the
    // capsule's side would meet its face.
    EXPECT_GT(cc.transform().position().z, 2 - 0.5f - cc.skinWidth - 0.01f);
    EXPECT_LT(cc.transform().position().z, 2 - 0.4f);
    EXPECT_NEAR(feetY(cc), cc.skinWidth, 0.01f);
  }
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ledges, LedgeTest,
                         ::testing::Values(LedgeCase{"kerb", 0.15f, true}, LedgeCase{"step", 0.25f, true},
                                           LedgeCase{"fullStep", 0.29f, true},
                                           LedgeCase{"overStep", 0.32f, false}, LedgeCase{"wall", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, WalksUpAGentleSlopeButNotUpASteepOne) {
  floor();
  BoxCollider& gentle = box("gentle", {0, 0, 6}, {3, 1, 8});
  gentle.transform().setEulerAngles({-20, 0, 0});  // rises towards +z
  BoxCollider& steep = box("steep", {10, 0, 6}, {3, 1, 8});
  steep.transform().setEulerAngles({-60, 0, 0});
  steps(1);
  CharacterController& up = character({0, 0.2f, 0});
  up.move({0, -1, 0});
  walk(up, {0, 0, 0.05f}, 160);  // to z = 8, some 3.4 m up the slope
  // At z = 8 the slope's top face is about 0.5 / cos 20° + 2 * tan 20° = 1.26 m high, so feet
  // above 1 m can only come from climbing it.
  EXPECT_GT(feetY(up), 1.0f) << "climbed the 20° slope";
  EXPECT_NEAR(up.transform().position().z, 8.0f, 0.3f);

  GameObject& other = h.object("climber");
  other.transform().setPosition({10, 0.2f, 0});
  auto& cc = other.addComponent<CharacterController>();
  cc.center = {0, 1, 0};
  steps(1);
  cc.move({0, -1, 0});
  walk(cc, {0, 0, 0.05f}, 100);
  EXPECT_LT(feetY(cc), 0.7f) << "held at the foot of the 60° slope";
}

TEST_F(CharacterControllerTest, WalkingOffAnEdgeFalls) {
  box("platform", {0, -0.5f, 0}, {4, 1, 4});  // ends at z = 2
  CharacterController& cc = character({0, 0.2f, 0});
  cc.move({0, -1, 0});
  // The capsule is clear of the edge at about z = 2.5, after 25 moves; the other 15 drop it by
  // about 0.75 m.
  walk(cc, {0, 0, 0.1f}, 40);  // to z = 4: past the edge with room for the radius
  EXPECT_FALSE(cc.isGrounded());
  EXPECT_LT(feetY(cc), -0.3f);
}

TEST_F(CharacterControllerTest, TriggersAndRaysSeeTheCapsule) {
  floor();
  BoxCollider& zone = box("zone", {0, 1, 3}, {2, 2, 1});
  zone.isTrigger = true;
  auto& count = zone.gameObject().addComponent<TriggerCount>();
  CharacterController& cc = character({0, 0.2f, 0});
  cc.move({0, -1, 0});

  auto hit = physics.raycast({-5, 1, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &cc);
  EXPECT_EQ(hit->transform, &cc.transform());
  EXPECT_NEAR(hit->point.x, -0.5f, 1e-2f);

  // The zone spans z from 2.5 to 3.5, so the 3 m walk ends inside it: one enter, and no leaving
  // and entering again.
  walk(cc, {0, 0, 0.1f}, 30);
  EXPECT_EQ(count.enters, 1);
  EXPECT_EQ(count.lastOther, "player");
  EXPECT_NEAR(cc.transform().position().z, 3.0f, 1e-2f) << "a trigger does not block";
}

}  // namespace
}  // namespace quench

/*
 * Puts a character at chosen distances from a door and checks that one frame sets the animator's
 * Bool to whether it is within distanceToOpen, the limit itself included. A second test ties the
 * stored parameter hash to the animator's own hashing.
 */
#include "game/utilities/AutoOpenDoor.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(AutoOpenDoorTest, TheCharacterIsNearAtAndWithinTheDistance) {
  struct Case {
    float distance;
    bool near;
  };
  for (const Case& c : {Case{0, true}, Case{4.9f, true}, Case{5, true}, Case{5.01f, false}, Case{40, false}}) {
    SCOPED_TRACE(c.distance);
    testing::Harness h;
    h.world().addSystem<AnimationSystem>();
    GameObject& door = h.object("Door");
    door.transform().setPosition({10, 0, 0});
    auto& anim = door.addComponent<Animator>();
    // Starts at the opposite of the expected value, so the opener has to write the parameter in
    // both directions, not just leave it alone.
    anim.addParameter("character_nearby", AnimatorParameterType::Bool, c.near ? 0.0f : 1.0f);
    GameObject& robot = h.object("Robot");
    // Same x and y as the door, so the gap is exactly c.distance.
    robot.transform().setPosition({10, 0, c.distance});
    auto& opener = door.addComponent<AutoOpenDoor>();
    EXPECT_EQ(opener.distanceToOpen, 5);
    opener.character = &robot;
    h.frames(1);
    EXPECT_EQ(opener.anim.get(), &anim);
    EXPECT_EQ(anim.getBool("character_nearby"), c.near);
    EXPECT_FALSE(h.log().hasErrors());
  }
}

TEST(AutoOpenDoorTest, TheIdentifierIsTheAnimatorsOwnForTheName) {
  AutoOpenDoor opener;
  EXPECT_EQ(opener.characterNearbyHash, Animator::stringToHash("character_nearby"));
  // The names differ only in the case of the last letter, so the hash must tell cases apart.
  EXPECT_NE(Animator::stringToHash("character_nearby"), Animator::stringToHash("character_nearbY"));
}

}  // namespace
}  // namespace quench::game

/*
 * Checks clip playback on a small Robot, Arm, Hand hierarchy by stepping whole frames and reading
 * the local transforms. Time passes only through h.frames at 1/60 s each, so 60 frames are one
 * second and the expected positions follow from the frame counts. Most clips come from `slide`,
 * whose straight motion makes those positions easy to work out.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

using quench::testing::kDt;

// A clip that moves `path` along x from `from` to `to` over `length` seconds.
AssetRef<AnimationClip> slide(const std::string& name, std::string path, float from, float to, float length = 2.0f,
                              bool loop = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  AnimationClip::Track track;
  track.path = std::move(path);
  // Equal `from` and `to` give a constant pose, which the fade tests use to make the position
  // depend on the weights alone.
  track.position = {{0, {from, 0, 0}}, {length, {to, 0, 0}}};
  clip->tracks.push_back(track);
  return clip;
}

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    // Added before any test adds an Animation, which would otherwise log that the system is
    // missing.
    h.world().addSystem<AnimationSystem>();
    arm = &h.object("Arm", &robot);
    hand = &h.object("Hand", arm);
  }
  // Declared before `robot`, whose initialiser calls it; members are initialised in this order.
  testing::Harness h;
  GameObject& robot = h.object("Robot");
  GameObject* arm = nullptr;
  GameObject* hand = nullptr;
};

TEST_F(AnimationTest, ClipMovesItsTargetOverItsLength) {
  auto& anim = robot.addComponent<Animation>();
  anim.playAutomatically = false;
  anim.addClip(slide("reach", "Arm/Hand", 0, 10));
  ASSERT_TRUE(anim.play("reach"));
  EXPECT_FLOAT_EQ(anim.clipLength("reach"), 2.0f);

  // One second of a two-second clip from 0 to 10 puts Hand at 5.
  h.frames(60, kDt);  // half of the clip
  EXPECT_NEAR(hand->transform().localPosition().x, 5.0f, 0.01f);
  EXPECT_TRUE(anim.isPlaying("reach"));
  EXPECT_EQ(arm->transform().localPosition(), Vector3{}) << "only the track's own object moves";
}

struct WrapCase {
  const char* name;
  bool loop;
  int frames;  // at 1/60 s, clip of 2 s from x = 0 to 10
  float x;
  bool playing;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class AnimationWrapTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, EndOfClip) {
  const WrapCase& c = GetParam();
  auto& anim = robot.addComponent<Animation>();
  anim.clip = slide("swing", "", 0, 10, 2.0f, c.loop);
  h.frames(c.frames, kDt);  // playAutomatically starts it in the first frame
  EXPECT_NEAR(robot.transform().localPosition().x, c.x, 0.02f);
  EXPECT_EQ(anim.isPlaying(), c.playing);
}

// The clip ends at frame 120, so 121 is just past it. The looped cases run 2.5 s and 8.5 s; both
// leave 0.5 s after whole lengths of 2 s, which is x = 2.5.
INSTANTIATE_TEST_SUITE_P(Clips, AnimationWrapTest,
                         ::testing::Values(WrapCase{"OnceHoldsItsLastFrame", false, 180, 10.0f, false},
                                           WrapCase{"OnceStopsRightAtItsEnd", false, 121, 10.0f, false},
                                           WrapCase{"LoopWrapsToItsStart", true, 150, 2.5f, true},
                                           WrapCase{"LoopGoesOnPastManyLengths", true, 510, 2.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, RotationKeysAreSlerpedTheShortWayRound) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "look";
  clip->length = 1;
  AnimationClip::Track track;
  track.path = "Arm";
  // Euler angles in degrees, chosen so the keys lie 20 degrees apart across the wrap.
  track.rotation = {{0, {0, 350, 0}}, {1, {0, 10, 0}}};
  clip->tracks.push_back(track);
  auto& anim = robot.addComponent<Animation>();
  anim.clip = clip;
  h.frames(30, kDt);
  // Halfway between 350 and 10 degrees is 0, not 180.
  EXPECT_LT(Quaternion::angle(arm->transform().localRotation(), Quaternion::identity()), 0.5f);
  // 45 frames in all are 0.75 of the clip: 350 + 15 = 365, which is 5 degrees.
  h.frames(15, kDt);
  EXPECT_LT(Quaternion::angle(arm->transform().localRotation(), Quaternion::euler(0, 5, 0)), 0.5f);
}

TEST_F(AnimationTest, CrossFadeBlendsFromOneClipToTheOther) {
  auto& anim = robot.addComponent<Animation>();
  // Looped, so neither clip ends by itself during the fade and only the fade can stop "rest".
  anim.addClip(slide("rest", "Arm", 0, 0, 1.0f, true));
  anim.addClip(slide("raise", "Arm", 10, 10, 1.0f, true));
  anim.play("rest");
  h.frames(10, kDt);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 0.0f);

  ASSERT_TRUE(anim.crossFade("raise", 1.0f));
  // Half of the one-second fade: 0 * 0.5 + 10 * 0.5 = 5.
  h.frames(30, kDt);
  EXPECT_NEAR(anim.weight("raise"), 0.5f, 0.01f);
  EXPECT_NEAR(anim.weight("rest"), 0.5f, 0.01f);
  EXPECT_NEAR(arm->transform().localPosition().x, 5.0f, 0.1f);
  EXPECT_TRUE(anim.isPlaying("rest")) << "a clip fading out still plays";

  // 61 frames since the fade began, one more than its 60.
  h.frames(31, kDt);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 10.0f);
  EXPECT_FALSE(anim.isPlaying("rest")) << "a clip that has faded out stops";
  EXPECT_TRUE(anim.isPlaying("raise"));
}

TEST_F(AnimationTest, CrossFadeFromRestBlendsWithTheCurrentPose) {
  // No clip plays before the fade, so this pose is what it has to blend from.
  arm->transform().setLocalPosition({4, 0, 0});
  auto& anim = robot.addComponent<Animation>();
  anim.playAutomatically = false;
  anim.addClip(slide("raise", "Arm", 10, 10, 1.0f, true));
  anim.crossFade("raise", 0.5f);
  // One frame is 1/30 of the fade; a linear blend gives 4 + 6/30 = 4.2, while a jump to the clip
  // would give 10.
  h.frames(1, kDt);
  float x = arm->transform().localPosition().x;
  EXPECT_GT(x, 4.0f);
  EXPECT_LT(x, 5.0f) << "the first frame of a half-second fade moves only a little";
}

TEST_F(AnimationTest, PlayStopsTheOthersAndDoesNotRewindTheSameClip) {
  auto& anim = robot.addComponent<Animation>();
  anim.playAutomatically = false;
  anim.addClip(slide("a", "Arm", 0, 10));
  // It moves Hand, not Arm, so any later change of Arm's x could only come from "a" still running.
  anim.addClip(slide("b", "Arm/Hand", 0, 10));
  anim.play("a");
  h.frames(30, kDt);
  anim.play("a");  // called again while playing: goes on
  // 30 frames are 0.5 s; a rewind would read 0 here.
  EXPECT_NEAR(anim.time("a"), 0.5f, 1e-3f);
  anim.play("b");
  EXPECT_FALSE(anim.isPlaying("a"));
  EXPECT_TRUE(anim.isPlaying("b"));
  const float armX = arm->transform().localPosition().x;
  h.frames(10, kDt);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, armX) << "a stopped clip leaves its pose alone";
  anim.stop();
  EXPECT_FALSE(anim.isPlaying());
}

// The clip is held by shared pointer and may be in use elsewhere, so the new name must belong to
// the component's entry and not be written into the clip.
TEST_F(AnimationTest, AddClipUnderAnotherNameKeepsTheSharedClipIntact) {
  auto shared = slide("walk", "Arm", 0, 1);
  auto& anim = robot.addComponent<Animation>();
  anim.addClip(shared, "stroll");
  EXPECT_EQ(shared->name, "walk");
  EXPECT_TRUE(anim.play("stroll"));
  EXPECT_EQ(anim.clipCount(), 1);
}

TEST_F(AnimationTest, BadNamesAreReportedAndChangeNothing) {
  auto& anim = robot.addComponent<Animation>();
  anim.playAutomatically = false;
  // The fixture has no Elbow below Arm.
  anim.addClip(slide("wave", "Arm/Elbow", 0, 10));
  EXPECT_FALSE(anim.play("jump"));
  EXPECT_TRUE(h.log().containsSubstring("has no clip named \"jump\""));
  EXPECT_FLOAT_EQ(anim.clipLength("jump"), 0.0f);
  // Succeeds despite the bad path, because the clip itself exists; only the track is reported.
  EXPECT_TRUE(anim.play("wave"));
  EXPECT_TRUE(h.log().containsSubstring("animates \"Arm/Elbow\", which is not below that object"));
  h.frames(5, kDt);  // the missing track is skipped
  EXPECT_TRUE(anim.isPlaying("wave"));
}

TEST_F(AnimationTest, CopiesCarryTheirClips) {
  auto& anim = robot.addComponent<Animation>();
  anim.addClip(slide("reach", "Arm", 0, 10));
  anim.playAutomatically = false;
  // The copy gets its own Arm, and its clip's path must resolve to that one and not to the
  // original's.
  GameObject& copy = h.world().instantiate(robot);
  auto* copied = copy.getComponent<Animation>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->play("reach"));
  h.frames(60, kDt);
  EXPECT_NEAR(copy.transform().find("Arm")->localPosition().x, 5.0f, 0.01f);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 0.0f) << "the original did not play";
}

// Uses a bare harness, since the fixture would add the system. No frame runs: the message must
// appear as soon as the component is added.
TEST(AnimationWithoutSystemTest, SaysWhatIsMissing) {
  testing::Harness h;
  h.object("Robot").addComponent<Animation>();
  EXPECT_TRUE(h.log().containsSubstring("the world has no AnimationSystem"));
}

}  // namespace
}  // namespace quench

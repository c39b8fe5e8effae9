// Animators and clip players described in a scene file, read by the scene loader.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

using quench::testing::kDt;

// Both components live in one world and share its clock, so adding frames for the Animator half
// also shifts the value expected from the clip at the end.
TEST(AnimationSceneFileTest, StatesTransitionsAndClipsComeFromTheFile) {
  testing::TempAssets assets;
  // Written before the scene is parsed, because the scene names this clip by its path.
  assets.write("animations/Nod.json", R"({
    "type": "animationClip", "name": "Nod", "length": 1, "loop": true,
    "tracks": [{"path": "Head", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]
  })");
  testing::Harness h;
  // Must precede the build: an Animation added to a world without this system logs a message about
  // it.
  h.world().addSystem<AnimationSystem>();
  SceneParser parser(assets.db());
  SceneData data = parser.parseScene(R"({
    "type": "scene", "name": "Yard",
    "objects": [
      {"name": "Robot",
       "components": [{"type": "Animator", "fields": {
         "parameters": [{"name": "Hit", "type": "trigger"}],
         "states": [{"name": "Stand", "targets": [""]},
                    {"name": "Down", "motion": "fall", "targets": ["Body"], "length": 0.5}],
         "transitions": [{"from": "*", "to": "Down", "conditions": [{"parameter": "Hit", "mode": "trigger"}]}]}}],
       "children": [{"name": "Body"}]},
      {"name": "Nodder",
       "components": [{"type": "Animation", "fields": {"clip": "animations/Nod.json"}}],
       "children": [{"name": "Head"}]}
    ]})",
                                     "scenes/Yard.json");
  SceneBuilder::build(h.world(), data);
  // Stops here on a loading error, before the lookups below dereference objects that may not
  // exist.
  ASSERT_FALSE(h.log().hasErrors()) << h.log().lines().back().text;

  auto* animator = h.world().find("Robot")->getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  h.frames(1, kDt);
  EXPECT_EQ(animator->currentState(), "Stand");
  animator->setTrigger("Hit");
  // 40 frames are about 0.67 s, enough for the half-second fall to finish; Body should then lie at
  // about 90 degrees.
  h.frames(40, kDt);
  EXPECT_EQ(animator->currentState(), "Down");
  EXPECT_GT(h.world().find("Body")->transform().localEulerAngles().x, 89.0f);

  auto* nodder = h.world().find("Nodder")->getComponent<Animation>();
  ASSERT_NE(nodder, nullptr);
  EXPECT_TRUE(nodder->isPlaying("Nod")) << "played automatically";
  // 1 + 40 frames have run, so Head has risen for 41/60 s at 2 m per second: about 1.37.
  EXPECT_NEAR(h.world().find("Head")->transform().localPosition().y, 2.0f * (41.0f / 60.0f), 0.02f);
}

}  // namespace
}  // namespace quench

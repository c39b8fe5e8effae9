// Navigation described in a scene file and baked when the scene loads.
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

// Follows a scene from JSON text to a walking agent: parse, register under a name, load, step a
// frame, then steer. The systems are added before the load, and bake is never called here, so the
// mesh has to come from loading the scene.
TEST(NavigationSceneFileTest, LoadedSceneIsBakedWithItsSettingsAndItsAgentsWalk) {
  testing::TempAssets assets;
  testing::Harness h;
  h.world().addSystem<PhysicsWorld>();
  auto& nav = h.world().addSystem<NavigationSystem>();
  SceneParser parser(assets.db());
  // Shared ownership, because the build function below keeps its own reference and runs later,
  // when the scene is loaded.
  auto data = std::make_shared<SceneData>(parser.parseScene(R"({
    "type": "scene", "name": "Yard",
    "objects": [
      {"name": "Bake", "components": [{"type": "NavMeshBakeSettings", "fields": {"agentRadius": 1.0}}]},
      {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}},
                      {"type": "NavMeshSurface", "fields": {"walkable": true}}]},
      {"name": "Robot", "transform": {"position": [-5, 0, 0]},
       "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "stoppingDistance": 0.5}}]}
    ]})",
                                                             "scenes/Yard.json"));
  ASSERT_FALSE(h.log().hasErrors()) << h.log().lines().back().text;
  h.world().scenes().setBuildList({{"Yard", [data](World& w) { SceneBuilder::build(w, *data); }}});
  h.world().scenes().load("Yard");
  h.frames(1);
  ASSERT_TRUE(nav.hasNavMesh());
  // The radius can only have come from the settings component in the file.
  EXPECT_FLOAT_EQ(nav.settings().agentRadius, 1.0f);

  auto* agent = h.world().find("Robot")->getComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, 2.0f);
  EXPECT_TRUE(agent->isOnNavMesh());
  agent->setDestination({5, 0, 0});
  h.seconds(1.0);
  // After a second the agent is under way, and its speed may not exceed the 2 m/s from the file.
  EXPECT_LE(agent->velocity().length(), 2.0f + 1e-3f);
  h.seconds(6.0);
  // It stops 0.5 short of x = 5, hence 4.5. Those 9.5 m take about 4.75 s at 2 m/s, well within
  // the 7 s given.
  EXPECT_NEAR(agent->transform().position().x, 4.5f, 0.15f);
}

}  // namespace
}  // namespace quench

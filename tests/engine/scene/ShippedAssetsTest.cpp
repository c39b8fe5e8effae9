// The game's own assets folder: the build list order the screens rely on, and every file in
// it loading cleanly.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

TEST(ShippedAssetsTest, TheBuildListHasTheFixedOrder) {
  AssetDatabase assets;
  const BuildList list = BuildList::read(assets);
  ASSERT_GE(list.scenes().size(), 6u);
  // Screens step to their neighbours by index; only "Main Menu" and "GamePlay" are named.
  const char* expected[] = {"Splash", "Main Menu", "LevelSelection", "VehicleSelection", "Story", "GamePlay"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(list.scenes()[i].name, expected[i]) << "index " << i;
  EXPECT_EQ(list.find("Main Menu"), 1);
  EXPECT_EQ(list.find("GamePlay"), 5);
  EXPECT_EQ(list.find("4"), 4);
}

TEST(ShippedAssetsTest, EveryFileLoads) {
  AssetDatabase assets;
  int checked = 0;
  const auto errors = SceneChecker::checkAll(assets, &checked);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_GT(checked, 10);
}

TEST(ShippedAssetsTest, EverySceneOfTheBuildListLoadsIntoAWorldWithItsCamera) {
  testing::Harness h;
  auto& loader = h.world().addSystem<SceneLoader>(h.world(), std::make_shared<AssetDatabase>());
  loader.installBuildList();
  for (size_t i = 0; i < loader.buildList().scenes().size(); ++i) {
    SCOPED_TRACE(loader.buildList().scenes()[i].file);
    ASSERT_TRUE(h.world().scenes().loadNow(static_cast<int>(i)));
    EXPECT_EQ(h.world().scenes().activeIndex(), static_cast<int>(i));
    EXPECT_NE(h.world().findWithTag("MainCamera"), nullptr);
    h.frames(2);
  }
}

}  // namespace
}  // namespace quench

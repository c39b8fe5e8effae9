/*
 * Checks that a loader component spawns one copy of its template, as a root object in the
 * template's own pose, when its object first becomes active. The template is written to temporary
 * assets and loaded through their database, so the test itself sets the pose and the child it
 * later looks for.
 */
#include "game/mission/EnviornmnetLoader.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench::game {
namespace {

TEST(EnviornmnetLoaderTest, OneCopyAtTheTemplatesOwnPoseWithNoParentWhenTheLoaderIsCreated) {
  testing::TempAssets assets;
  assets.write("templates/City.json", R"({"type": "template", "object": {"name": "City",
      "transform": {"position": [5, 0, -3], "rotation": [0, 90, 0]}, "children": [{"name": "Tower"}]}})");
  testing::Harness h;
  GameObject& holder = h.object("Holder");
  GameObject& loaderObject = h.object("Loader", &holder);
  // Inactive first, so that environment is filled in before activation triggers the copy.
  loaderObject.setActive(false);
  loaderObject.addComponent<EnviornmnetLoader>().environment = assets.db().load<Prefab>("templates/City.json");
  h.frames(1);
  EXPECT_EQ(h.world().find("City(Clone)"), nullptr) << "not before the loader's object is first active";
  loaderObject.setActive(true);
  GameObject* city = h.world().find("City(Clone)");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->transform().parent(), nullptr);
  EXPECT_LT(Vector3::distance(city->transform().position(), {5, 0, -3}), 1e-5f);
  EXPECT_NEAR(city->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_NE(h.world().find("/City(Clone)/Tower"), nullptr);
  loaderObject.setActive(false);
  loaderObject.setActive(true);
  h.frames(1);
  int copies = 0;
  // A lookup by name returns a single object, so the roots are counted to reveal a duplicate.
  for (GameObject* r : h.world().roots()) copies += r->name() == "City(Clone)";
  EXPECT_EQ(copies, 1) << "created once, not at every activation";
}

}  // namespace
}  // namespace quench::game

#include <gtest/gtest.h>

#include "engine/assets/Texture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

testing::Journal journal;

// A door that knows its frame and a handle part, and notes when it wakes.
class LoadDoor : public Behaviour {
 public:
  float speed = 1;
  Ref<GameObject> frame;
  Ref<LoadDoor> twin;
  Ref<Transform> hinge;
  std::vector<Ref<GameObject>> parts;
  AssetRef<Texture> skin;
  AssetRef<Prefab> debris;
  void awake() override { journal.add(gameObject().name() + ".awake sees twin " + (twin ? twin->gameObject().name() : "none")); }
  void start() override { journal.add(gameObject().name() + ".start"); }
};

QUENCH_COMPONENT(LoadDoor) {
  type.field("speed", &LoadDoor::speed);
  type.field("frame", &LoadDoor::frame);
  type.field("twin", &LoadDoor::twin);
  type.field("hinge", &LoadDoor::hinge);
  type.field("parts", &LoadDoor::parts);
  type.field("skin", &LoadDoor::skin);
  type.field("debris", &LoadDoor::debris);
}

class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    journal.clear();
    assets.write("textures/wood.json", R"({"type": "texture", "recipe": "solid", "width": 1, "height": 1})");
    assets.write("templates/Crate.json", R"({
      "type": "template",
      "object": {
        "name": "Crate",
        "transform": {"position": [5, 0, 0]},
        "components": [{"type": "LoadDoor", "fields": {"frame": "/Crate/Lid", "twin": "/Crate/Lid",
                                                        "hinge": "/Crate/Lid", "parts": ["/Crate", "/Crate/Lid"]}}],
        "children": [{"name": "Lid", "tag": "Weapon", "components": [{"type": "LoadDoor", "fields": {"speed": 9}}]}]
      }
    })");
  }
  std::vector<GameObject*> load(const std::string& text) {
    SceneParser parser(assets.db());
    data = parser.parseScene(text, "scenes/test.json");
    return SceneBuilder::build(h.world(), data);
  }

  testing::Harness h;
  testing::TempAssets assets;
  SceneData data;
};

TEST_F(SceneLoadTest, ObjectsGetTheirNamesTagsFlagsPosesAndComponents) {
  auto roots = load(R"({
    "type": "scene", "name": "Yard",
    "objects": [
      {"name": "Gate", "tag": "Enemy",
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "LoadDoor", "enabled": false, "fields": {"speed": 4.5, "skin": "textures/wood.json"}}],
       "children": [
         {"name": "Post", "active": false, "transform": {"position": [0, 1, 0]}},
         {"name": "Sign"}
       ]},
      {"name": "Keeper", "survivesLoads": true}
    ]
  })");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(data.name, "Yard");
  EXPECT_EQ(data.objectCount, 4);
  GameObject& gate = *roots[0];
  EXPECT_EQ(gate.name(), "Gate");
  EXPECT_EQ(gate.tag(), "Enemy");
  EXPECT_EQ(h.world().findWithTag("Enemy"), &gate) << "the tag index knows loaded objects";
  EXPECT_EQ(gate.transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(gate.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(gate.transform().localScale(), Vector3(2, 2, 2));
  auto* door = gate.getComponent<LoadDoor>();
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->enabled());
  EXPECT_FLOAT_EQ(door->speed, 4.5f);
  ASSERT_TRUE(door->skin);
  EXPECT_EQ(door->skin->assetPath(), "textures/wood.json");
  GameObject* post = h.world().findByPath("/Gate/Post");
  ASSERT_NE(post, nullptr);
  EXPECT_FALSE(post->activeSelf());
  EXPECT_FALSE(post->activeInHierarchy());
  EXPECT_EQ(post->transform().position(), Vector3(1, 4, 3)) << "child poses are local to the parent";
  EXPECT_EQ(gate.transform().child(1)->gameObject().name(), "Sign") << "children keep their file order";
  EXPECT_TRUE(roots[1]->survivesSceneLoads());
  EXPECT_FALSE(gate.survivesSceneLoads());
}

TEST_F(SceneLoadTest, ReferencesInsideTheFileLandOnTheBuiltObjectsBeforeAnyAwake) {
  auto roots = load(R"({
    "type": "scene",
    "objects": [
      {"name": "A", "components": [{"type": "LoadDoor", "fields": {"twin": "/B", "frame": "/B/Frame",
                                                                   "hinge": {"object": "/B", "type": "Transform"}}}]},
      {"name": "B", "components": [{"type": "LoadDoor", "fields": {"twin": "/A"}}],
       "children": [{"name": "Frame"}]}
    ]
  })");
  auto* a = roots[0]->getComponent<LoadDoor>();
  auto* b = roots[1]->getComponent<LoadDoor>();
  EXPECT_EQ(a->twin.get(), b);
  EXPECT_EQ(b->twin.get(), a);
  EXPECT_EQ(a->frame.get(), h.world().findByPath("/B/Frame"));
  EXPECT_EQ(a->hinge.get(), &roots[1]->transform());
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"A.awake sees twin B", "B.awake sees twin A"}));
  h.frames(1);
  EXPECT_EQ(journal.entries.back(), "B.start");
}

TEST_F(SceneLoadTest, TemplatesAreSharedAssetsAndEveryCopyPointsIntoItself) {
  auto roots = load(R"({"type": "scene", "objects": [
    {"name": "Spawner", "components": [{"type": "LoadDoor", "fields": {"debris": "templates/Crate.json"}}]}]})");
  auto* spawner = roots[0]->getComponent<LoadDoor>();
  ASSERT_TRUE(spawner->debris);
  EXPECT_EQ(spawner->debris, assets.db().load<Prefab>("templates/Crate.json")) << "loaded once, shared";
  journal.clear();

  GameObject& one = instantiateTemplate(h.world(), *spawner->debris, {0, 0, 10}, Quaternion::euler(0, 180, 0));
  GameObject& two = instantiateTemplate(h.world(), *spawner->debris);
  EXPECT_EQ(one.name(), "Crate(Clone)");
  EXPECT_EQ(one.transform().position(), Vector3(0, 0, 10));
  EXPECT_NEAR(one.transform().eulerAngles().y, 180, 1e-3);
  EXPECT_EQ(two.transform().position(), Vector3(5, 0, 0)) << "without a pose the template's own";
  for (GameObject* copy : {&one, &two}) {
    auto* door = copy->getComponent<LoadDoor>();
    GameObject* lid = &copy->transform().child(0)->gameObject();
    EXPECT_EQ(door->frame.get(), lid);
    EXPECT_EQ(door->twin.get(), lid->getComponent<LoadDoor>());
    EXPECT_EQ(door->hinge.get(), &lid->transform());
    ASSERT_EQ(door->parts.size(), 2u);
    EXPECT_EQ(door->parts[0].get(), copy);
    EXPECT_EQ(door->parts[1].get(), lid);
    EXPECT_EQ(lid->tag(), "Weapon");
    EXPECT_FLOAT_EQ(lid->getComponent<LoadDoor>()->speed, 9);
  }
  EXPECT_EQ(journal.entries.size(), 4u) << "each copy wakes its two doors";
}

TEST_F(SceneLoadTest, ACopyUnderAParentTakesTheWorldPoseGiven) {
  GameObject& holder = h.object("Holder");
  holder.transform().setPosition({100, 0, 0});
  auto prefab = assets.db().load<Prefab>("templates/Crate.json");
  GameObject& copy = instantiateTemplate(h.world(), *prefab, {1, 2, 3}, Quaternion::identity(), &holder.transform());
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(copy.transform().localPosition(), Vector3(-99, 2, 3));
}

}  // namespace
}  // namespace quench

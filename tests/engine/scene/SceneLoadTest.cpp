/*
 * Loads well-formed scene and template text and checks what comes of it. A scene goes from text
 * through SceneParser to SceneData, which SceneBuilder turns into objects in the test world;
 * templates come from the asset database as prefabs and are copied with instantiateTemplate.
 * LoadDoor notes its awake and start calls in a shared journal and LoadRoute the field changes it
 * hears of, so the order of events is checked as well as the final state. The last two tests stop
 * at the parser and look at its data and its progress steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/Texture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneParser.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

// Outlives the single tests, so the fixture clears it at set-up, and a test that counts only later
// events clears it again first.
testing::Journal loadJournal;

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
  // Notes what twin refers to at this very moment: a reference filled in after awake would read
  // "none" here, even though it looks right once the load is over.
  void awake() override { loadJournal.add(gameObject().name() + ".awake sees twin " + (twin ? twin->gameObject().name() : "none")); }
  void start() override { loadJournal.add(gameObject().name() + ".start"); }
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

// A route of stops, each a described struct with a reference inside, grouped in legs (a
// struct holding a vector of structs).
struct Stop {
  std::string name;
  float wait = 1;  ///< (s)
  Ref<GameObject> marker;
};
void describeStruct(StructBuilder<Stop>& type) {
  type.field("name", &Stop::name);
  type.field("wait", &Stop::wait).unit("s");
  type.field("marker", &Stop::marker);
}
struct Leg {
  std::string label;
  std::vector<Stop> stops;
};
void describeStruct(StructBuilder<Leg>& type) {
  type.field("label", &Leg::label);
  type.field("stops", &Leg::stops);
}

// Notes every change it hears of, with what it can see of its fields at that moment.
class LoadRoute : public Behaviour {
 public:
  Leg main;
  std::vector<Leg> spares;
  std::vector<std::string> heard;
  // Notes the sizes of both fields, whichever one changed. A call made while the fields were still
  // being filled would show too few stops or spares.
  void fieldChanged(const FieldInfo& f) {
    heard.push_back(f.name + " (" + std::to_string(main.stops.size()) + " stops, " + std::to_string(spares.size()) +
                    " spares)");
  }
};

QUENCH_COMPONENT(LoadRoute) {
  type.field("main", &LoadRoute::main);
  type.field("spares", &LoadRoute::spares);
  type.onFieldChanged(&LoadRoute::fieldChanged);
}

class SceneLoadTest : public ::testing::Test {
 protected:
  // Paths in the crate start at the template's own root: /Crate/Lid means the lid of the copy at
  // hand, although a copy is called Crate(Clone) in the world. The position [5, 0, 0] is there to
  // be told apart from a pose given by the caller.
  SceneLoadTest() {
    loadJournal.clear();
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
  // Works straight from the text: scenes/test.json is only the name handed to the parser, and no
  // such file is written. The data is kept in the fixture so that a test can look at it after the
  // build.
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
  // Children count too: Gate, Post, Sign and Keeper make 4, while only the two roots are returned.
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
  // The post's local (0, 1, 0) is scaled by 2 to (0, 2, 0), the turn about y leaves it alone, and
  // adding the gate's (1, 2, 3) gives (1, 4, 3).
  EXPECT_EQ(post->transform().position(), Vector3(1, 4, 3)) << "child poses are local to the parent";
  EXPECT_EQ(gate.transform().child(1)->gameObject().name(), "Sign") << "children keep their file order";
  EXPECT_TRUE(roots[1]->survivesSceneLoads());
  EXPECT_FALSE(gate.survivesSceneLoads());
}

TEST_F(SceneLoadTest, ReferencesInsideTheFileLandOnTheBuiltObjectsBeforeAnyAwake) {
  // A names B, which comes later in the file, and B names A back. No order of building satisfies
  // both by itself, so the references have to be filled in once both objects exist.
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
  // The whole journal is compared, so this also says that no start has run yet; that takes the
  // frame below.
  EXPECT_EQ(loadJournal.entries, (std::vector<std::string>{"A.awake sees twin B", "B.awake sees twin A"}));
  h.frames(1);
  EXPECT_EQ(loadJournal.entries.back(), "B.start");
}

TEST_F(SceneLoadTest, TemplatesAreSharedAssetsAndEveryCopyPointsIntoItself) {
  auto roots = load(R"({"type": "scene", "objects": [
    {"name": "Spawner", "components": [{"type": "LoadDoor", "fields": {"debris": "templates/Crate.json"}}]}]})");
  auto* spawner = roots[0]->getComponent<LoadDoor>();
  ASSERT_TRUE(spawner->debris);
  EXPECT_EQ(spawner->debris, assets.db().load<Prefab>("templates/Crate.json")) << "loaded once, shared";
  // Drops the spawner's own awake, so that the 4 entries counted at the end are those of the
  // copies: two crates, with one door on the crate and one on its lid.
  loadJournal.clear();

  // The position given replaces the template's own and is not added to it: the copy stands at (0,
  // 0, 10), not (5, 0, 10).
  GameObject& one = instantiateTemplate(h.world(), *spawner->debris, {0, 0, 10}, Quaternion::euler(0, 180, 0));
  GameObject& two = instantiateTemplate(h.world(), *spawner->debris);
  EXPECT_EQ(one.name(), "Crate(Clone)");
  EXPECT_EQ(one.transform().position(), Vector3(0, 0, 10));
  EXPECT_NEAR(one.transform().eulerAngles().y, 180, 1e-3);
  EXPECT_EQ(two.transform().position(), Vector3(5, 0, 0)) << "without a pose the template's own";
  // Takes the lid from the copy at hand and compares pointers, so a reference into the other copy
  // fails even though names and values are alike.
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
  EXPECT_EQ(loadJournal.entries.size(), 4u) << "each copy wakes its two doors";
}

TEST_F(SceneLoadTest, StructFieldsRoundTripThroughAFileACopyAndTheDump) {
  assets.write("templates/Route.json", R"({
    "type": "template",
    "object": {
      "name": "Route",
      "components": [{"type": "LoadRoute", "fields": {
        "main": {"label": "north", "stops": [{"name": "gate", "wait": 2.5, "marker": "/Route/Flag"}, {"name": "yard"}]},
        "spares": [{"label": "south", "stops": [{"marker": "/Route"}]}, {}]}}],
      "children": [{"name": "Flag"}]
    }
  })");
  // What the file leaves out, such as yard's wait and the whole second spare, stands here with its
  // defaults. The raw string needs its json delimiter because the text contains a bracket followed
  // by a quote, at the end of "/Route(Clone)", which would end a plain one.
  const nlohmann::json written = nlohmann::json::parse(R"json({
    "main": {"label": "north", "stops": [{"name": "gate", "wait": 2.5, "marker": "/Route(Clone)/Flag"},
                                         {"name": "yard", "wait": 1, "marker": null}]},
    "spares": [{"label": "south", "stops": [{"name": "", "wait": 1, "marker": "/Route(Clone)"}]},
               {"label": "", "stops": []}]})json");

  GameObject& fromFile = instantiateTemplate(h.world(), *assets.db().load<Prefab>("templates/Route.json"));
  auto* route = fromFile.getComponent<LoadRoute>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->main.stops[0].marker.get(), &fromFile.transform().child(0)->gameObject());
  EXPECT_EQ(route->spares[0].stops[0].marker.get(), &fromFile) << "references inside nested structs land too";
  EXPECT_EQ(FieldCodec::writeFields(*route), written) << "the dump shows every member, defaults included";

  // A copy of the live object points into itself, down to the nested stops.
  GameObject& other = h.world().instantiate(fromFile);
  auto* copied = other.getComponent<LoadRoute>();
  EXPECT_EQ(copied->main.stops[0].marker.get(), &other.transform().child(0)->gameObject());
  EXPECT_EQ(copied->spares[0].stops[0].marker.get(), &other);
  EXPECT_EQ(copied->main.stops[1].name, "yard");

  // What the dump wrote reads back as the same value.
  GameObject& blank = h.object("Route(Clone)");
  h.object("Flag", &blank);
  fromFile.setName("Old");
  other.setName("Older");
  auto& reread = blank.addComponent<LoadRoute>();
  for (const char* name : {"main", "spares"})
    FieldCodec::assign(*typeOf<LoadRoute>().findField(name), reread, JsonReader(written[name], "dump.json"), &assets.db());
  EXPECT_EQ(FieldCodec::writeFields(reread), written);
}

TEST_F(SceneLoadTest, TheChangeHookHearsEveryFieldTheFileSetsOnceAllAreIn) {
  // The file gives spares before main, yet main is heard first. Both entries show 1 stop and 2
  // spares, so the first call already came after both fields were stored; a call made as soon as
  // one field was read would have shown the other at 0.
  auto roots = load(R"({"type": "scene", "objects": [
    {"name": "Route", "components": [{"type": "LoadRoute", "fields": {
      "spares": [{"label": "a"}, {"label": "b"}], "main": {"stops": [{"name": "x"}]}}}]},
    {"name": "Quiet", "components": [{"type": "LoadRoute"}]}]})");
  EXPECT_EQ(roots[0]->getComponent<LoadRoute>()->heard,
            (std::vector<std::string>{"main (1 stops, 2 spares)", "spares (1 stops, 2 spares)"}));
  EXPECT_TRUE(roots[1]->getComponent<LoadRoute>()->heard.empty()) << "a field the file leaves alone is not a change";
}

TEST_F(SceneLoadTest, ACopyUnderAParentTakesTheWorldPoseGiven) {
  GameObject& holder = h.object("Holder");
  holder.transform().setPosition({100, 0, 0});
  auto prefab = assets.db().load<Prefab>("templates/Crate.json");
  // The pose is in world space whatever the parent: with the holder at x = 100, a world x of 1
  // becomes a local x of 1 - 100 = -99.
  GameObject& copy = instantiateTemplate(h.world(), *prefab, {1, 2, 3}, Quaternion::identity(), &holder.transform());
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(copy.transform().localPosition(), Vector3(-99, 2, 3));
}

// One line per object, in the file's order: what a build of it would make.
std::vector<std::string> outline(const SceneData& data) {
  std::vector<std::string> lines;
  // A std::function, because the lambda has to call itself. An object's line is added before its
  // children are walked, so parents come first. The index is printed to check the numbering too,
  // and std::to_string writes six decimals, hence 1.000000 in the expected lines.
  std::function<void(const ObjectData&, const std::string&)> walk = [&](const ObjectData& o, const std::string& path) {
    std::string line = std::to_string(o.index) + " " + path + "/" + o.name + " " + o.tag + (o.active ? "" : " inactive") +
                       " at " + std::to_string(o.position.x);
    for (const ComponentData& c : o.components) line += " " + c.type->name + "(" + std::to_string(c.fields.size()) + ")";
    lines.push_back(line);
    for (const ObjectData& child : o.children) walk(child, path + "/" + o.name);
  };
  for (const ObjectData& root : data.roots) walk(root, "");
  return lines;
}

// Keys may come in any order: the children first, or the object's own keys after them.
TEST_F(SceneLoadTest, AnObjectsKeysMayComeInAnyOrder) {
  const std::string usual = R"({"type": "scene", "objects": [
    {"name": "A", "tag": "Enemy", "transform": {"position": [1, 0, 0]}, "components": [{"type": "LoadDoor", "fields": {"twin": "/A/B"}}],
     "children": [{"name": "B", "components": [{"type": "LoadDoor"}], "children": [{"name": "C"}]}, {"name": "D"}]},
    {"name": "E", "active": false}]})";
  // Here B, C and D stand in full before A's own name, yet A must still be number 0 and B number
  // 1: numbers follow the place in the hierarchy, not the moment a name is read. The path /A/B
  // also has to resolve in both texts.
  const std::string shuffled = R"({"objects": [
    {"children": [{"children": [{"name": "C"}], "components": [{"type": "LoadDoor"}], "name": "B"}, {"name": "D"}],
     "name": "A", "components": [{"type": "LoadDoor", "fields": {"twin": "/A/B"}}], "transform": {"position": [1, 0, 0]}, "tag": "Enemy"},
    {"active": false, "name": "E"}], "type": "scene"})";
  SceneParser parser(assets.db());
  const std::vector<std::string> expected = {"0 /A Enemy at 1.000000 LoadDoor(1)", "1 /A/B Untagged at 0.000000 LoadDoor(0)",
                                             "2 /A/B/C Untagged at 0.000000", "3 /A/D Untagged at 0.000000",
                                             "4 /E Untagged inactive at 0.000000"};
  EXPECT_EQ(outline(parser.parseScene(usual, "usual.json")), expected);
  EXPECT_EQ(outline(parser.parseScene(shuffled, "shuffled.json")), expected);
}

// A scripted load shows one reported step per frame, so the steps of a file are its load's
// frames: one per 64 KiB read, one per 256 objects, one at the end (and one before, for the
// file itself).
TEST_F(SceneLoadTest, ReadingReportsTheStepsAScriptedLoadCountsItsFramesBy) {
  constexpr int kObjects = 1000;
  std::string text = R"({"type": "scene", "objects": [)";
  for (int i = 0; i < kObjects; ++i)
    text += std::string(i ? "," : "") + R"({"name": "Crate)" + std::to_string(i) + R"(", "components": [{"type": "LoadDoor",)" +
            R"( "fields": {"speed": 2}}], "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}})";
  text += "]}";
  // The text comes to about 145,000 characters, more than two blocks of 65,536 and less than
  // three, which gives two reading steps. The 1,000 objects add steps at 0, 256, 512 and 768, and
  // the end adds one: 7 in all.
  ASSERT_GT(text.size(), 2u * 65536);
  std::vector<float> steps;
  SceneParser(assets.db()).parseScene(text, "scenes/crates.json", [&](float p) { steps.push_back(p); });
  std::vector<float> expected;
  for (size_t read = 65536; read <= text.size(); read += 65536)
    expected.push_back(0.05f + 0.5f * static_cast<float>(read) / static_cast<float>(text.size()));
  // Reading covers the stretch from 0.05 to 0.55 by the share of the text read, and the objects go
  // on from there towards 0.95: object 256 reports 0.55 + 0.4 * 0.256 = 0.6524.
  for (int i = 0; i < kObjects; i += 256) expected.push_back(0.55f + 0.4f * static_cast<float>(i) / kObjects);
  expected.push_back(1.0f);
  // Stops here when the counts differ, since the loop below uses one index for both lists.
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], expected[i]) << "step " << i;
}

}  // namespace
}  // namespace quench

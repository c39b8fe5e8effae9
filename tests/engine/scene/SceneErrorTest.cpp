/*
 * Checks that faulty scene data ends in one message that names the file, the place in it and what
 * was expected there. The first tests write text to a temporary assets folder and run only
 * SceneParser on it, catching the DataError. The RunningSceneTest cases go through SceneLoader
 * with a good scene already loaded, and check that a broken one is logged once and leaves the
 * running scene alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneParser.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

class ErrDoor : public Behaviour {
 public:
  float speed = 1;
  Ref<GameObject> target;
  Ref<ErrDoor> peer;
  AssetRef<Prefab> debris;
};

// The unknown-field message lists the fields in this order: speed, target, peer, debris.
QUENCH_COMPONENT(ErrDoor) {
  type.field("speed", &ErrDoor::speed);
  type.field("target", &ErrDoor::target);
  type.field("peer", &ErrDoor::peer);
  type.field("debris", &ErrDoor::debris);
}

// Three plain objects first, so the faulty one sits at /objects/3.
std::string sceneWith(const std::string& fourthObject) {
  // The fourth object is pasted in as text, so a case can hold JSON that is itself at fault.
  // /B/Kid gives the reference cases an object that exists but has no ErrDoor, and /B/Kod is a
  // near miss of it.
  return R"({"type": "scene", "objects": [{"name": "A"}, {"name": "B", "children": [{"name": "Kid"}]}, {"name": "C"}, )" +
         fourthObject + "]}";
}

// Parses without building anything in a world and drops the result. Success comes back as "(no
// error)", so a fault that goes unnoticed fails the comparison with readable text.
std::string errorOf(testing::TempAssets& assets, const std::string& file) {
  try {
    SceneParser(assets.db()).parseSceneFile(file);
  } catch (const DataError& e) {
    return e.message();
  }
  return "(no error)";
}

TEST(SceneErrorTest, EachKindOfFaultGivesOneMessageWithFilePointerAndWhatWasExpected) {
  testing::TempAssets assets;
  assets.write("templates/Broken.json", R"({"type": "template", "object": {"name": "Broken", "components": [{"type": "ErrDoor", "fields": {"speed": true}}]}})");
  struct Case {
    const char* what;
    std::string text;  // empty: the file is not written
    // Null where the loop asks only for some error. The exact texts of those cases are checked
    // after the loop; two of them contain the assets folder's path, which is known only at run
    // time.
    const char* message;
  } cases[] = {
      {"unknown component type",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor"}, {"type": "ErrDor"}]})"),
       "Cannot load scenes/s.json at /objects/3/components/1/type: unknown component type \"ErrDor\"; did you mean "
       "\"ErrDoor\"? (component types are described with QUENCH_COMPONENT beside their class)"},
      {"unknown field",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor"}, {"type": "ErrDoor", "fields": {"sped": 2}}]})"),
       "Cannot load scenes/s.json at /objects/3/components/1/fields/sped: ErrDoor has no field \"sped\"; did you mean "
       "\"speed\"?; its fields are speed, target, peer, debris"},
      {"wrong type",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor"}, {"type": "ErrDoor", "fields": {"speed": "fast"}}]})"),
       "Cannot load scenes/s.json at /objects/3/components/1/fields/speed: ErrDoor.speed (float): expected a number, got "
       "the string \"fast\""},
      {"reference to no object",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor"}, {"type": "ErrDoor", "fields": {"target": "/B/Kod"}}]})"),
       "Cannot load scenes/s.json at /objects/3/components/1/fields/target: ErrDoor.target (object reference): reference to "
       "nothing: no object at the path \"/B/Kod\" in this file"},
      {"reference to a missing component",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"peer": "/B/Kid"}}]})"),
       "Cannot load scenes/s.json at /objects/3/components/0/fields/peer: ErrDoor.peer (component reference): reference to "
       "nothing: the object \"/B/Kid\" has no ErrDoor"},
      {"missing scene file", "", nullptr},
      {"missing template",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"debris": "templates/Nope.json"}}]})"),
       nullptr},
      {"fault inside a template",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"debris": "templates/Broken.json"}}]})"),
       "Cannot load templates/Broken.json at /object/components/0/fields/speed: ErrDoor.speed (float): expected a number, "
       "got true (needed by scenes/s.json at /objects/3/components/0/fields/debris)"},
      {"malformed JSON", "{\"type\": \"scene\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
       "Cannot load scenes/s.json: malformed JSON at line 3, column 18: syntax error while parsing object key - unexpected "
       "'}'; expected string literal; fix the file in a JSON-aware editor"},
      {"unknown tag", sceneWith(R"({"name": "D", "tag": "Enemies"})"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case wrote, so that the case with empty text really finds no file.
    // Removing a file that is not there is no error.
    std::filesystem::remove(assets.root() / "scenes/s.json");
    if (!c.text.empty()) assets.write("scenes/s.json", c.text);
    const std::string message = errorOf(assets, "scenes/s.json");
    if (c.message) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_NE(message, "(no error)");
    }
  }
  // The messages whose text holds the temporary folder's name.
  std::filesystem::remove(assets.root() / "scenes/s.json");
  EXPECT_EQ(errorOf(assets, "scenes/s.json"), "Cannot load scenes/s.json: missing file: there is no " +
                                                  (assets.root() / "scenes/s.json").string() +
                                                  "; check the asset path (relative to the assets folder " +
                                                  assets.root().string() + ")");
  // Cases are picked by position: 6 is the missing template and, further down, 9 the unknown tag.
  // A case put in ahead of them shifts these numbers.
  assets.write("scenes/s.json", cases[6].text);
  EXPECT_EQ(errorOf(assets, "scenes/s.json"),
            "Cannot load templates/Nope.json: missing file: there is no " + (assets.root() / "templates/Nope.json").string() +
                "; check the asset path (relative to the assets folder " + assets.root().string() +
                ") (needed by scenes/s.json at /objects/3/components/0/fields/debris)");
  assets.write("scenes/s.json", cases[9].text);
  EXPECT_EQ(errorOf(assets, "scenes/s.json"),
            "Cannot load scenes/s.json at /objects/3/tag: the tag \"Enemies\" is not in the tag list (Untagged, MainCamera, "
            "Player, Enemy, Fire, Weapon, Ignore Ragdoll, CanBeRigidbody, PlayerUI, CompanionAI, MiniMap, Canvas); did you "
            "mean \"Enemy\"?");
}

// Covers the shape of the file rather than component fields. The two cases with "children": [5]
// belong together: with "type": "template" at the end, the wrong type is reported although the bad
// child comes first in the text; with the right type, the child's own fault shows.
TEST(SceneErrorTest, StructureMistakesAreCaughtToo) {
  testing::TempAssets assets;
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"type": "scene", "objects": [{"name": "A", "colour": 1}]})",
       "Cannot load scenes/s.json at /objects/0/colour: unknown key \"colour\" in an object; the keys allowed are name, tag, "
       "active, survivesLoads, transform, components, children"},
      {R"({"type": "template", "object": {"name": "A"}})",
       "Cannot load scenes/s.json at /type: expected \"type\": \"scene\" (a template has \"type\": \"template\" and an "
       "\"object\")"},
      {R"({"type": "scene", "objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
       "Cannot load scenes/s.json at /objects/0/components/0/type: the transform is set by the object's \"transform\" key, "
       "not as a component"},
      {R"({"type": "scene", "objects": [{"name": "A", "transform": {"rotation": [0, 90]}}]})",
       "Cannot load scenes/s.json at /objects/0/transform/rotation: expected Euler angles [x, y, z] in degrees, got an array "
       "of 2"},
      {R"({"type": "scene", "objects": [{"name": "A", "children": [{"name": "B", "survivesLoads": true}]}]})",
       "Cannot load scenes/s.json at /objects/0/children/0/survivesLoads: only root objects of a scene can survive scene "
       "loads"},
      {R"({"type": "scene", "objects": [{"name": "A/B"}]})",
       "Cannot load scenes/s.json at /objects/0/name: expected a name that is not empty and holds no \"/\" (paths use it), "
       "got the string \"A/B\""},
      // Keys in an unusual order: found all the same, at the same places.
      {R"({"type": "scene", "objects": [{"name": "A", "children": [{"name": "B"}], "colour": 1}]})",
       "Cannot load scenes/s.json at /objects/0/colour: unknown key \"colour\" in an object; the keys allowed are name, tag, "
       "active, survivesLoads, transform, components, children"},
      {R"({"type": "scene", "objects": [{"name": "A", "children": [{"name": "B"}, {"name": ""}]}]})",
       "Cannot load scenes/s.json at /objects/0/children/1/name: expected a name that is not empty and holds no \"/\" (paths "
       "use it), got the string \"\""},
      {R"({"objects": [{"name": "A", "children": [5]}], "type": "template"})",
       "Cannot load scenes/s.json at /type: expected \"type\": \"scene\" (a template has \"type\": \"template\" and an "
       "\"object\")"},
      {R"({"type": "scene", "objects": [{"name": "A", "children": [5]}]})",
       "Cannot load scenes/s.json at /objects/0/children/0: expected an object, got the number 5"},
      {R"({"type": "scene", "objects": {"name": "A"}})",
       "Cannot load scenes/s.json at /objects: expected an array of objects, got an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    assets.write("scenes/s.json", c.text);
    EXPECT_EQ(errorOf(assets, "scenes/s.json"), c.message);
  }
}

// Wraps one leaf in depth objects, each the only child of the one around it. deepChildren(1) gives
// {"name": "L", "children": [{"name": "Leaf"}]}, so a level adds two open brackets, one for the
// object and one for its children.
std::string deepChildren(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Data past what any scene needs is refused while the text is read, before anything walks it.
TEST(SceneErrorTest, DataBeyondTheLimitsIsOneMessageNotACrash) {
  // 1e400 is past the largest double, about 1.8e308, and fails as malformed JSON; 1e300 is a good
  // double but past the largest float, about 3.4e38, and fails on the field's range. Only pieces
  // of the messages are compared, which leaves out the exact column and the very long pointer of
  // the nested case.
  testing::TempAssets assets;
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> parts;  // pieces of the one message
  } cases[] = {
      {"number beyond double range",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"speed": 1e400}}]})"),
       {"Cannot load scenes/s.json at /objects/3/components/0/fields/speed: malformed JSON at line 1, column ",
        "number overflow parsing '1e400'"}},
      {"number beyond float range",
       sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"speed": 1e300}}]})"),
       {"at /objects/3/components/0/fields/speed:", "within float range"}},
      {"children nested 20,000 deep", sceneWith(deepChildren(20000)),
       {"Cannot load scenes/s.json at /objects/3/children/0/children/0/", "nested more than 256 deep"}},
      {"a key twice", sceneWith(R"({"name": "D", "tag": "Enemy", "name": "E"})"),
       {"Cannot load scenes/s.json at /objects/3/name: malformed JSON at line 1, column ",
        "the key \"name\" appears twice in this object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    assets.write("scenes/s.json", c.text);
    const std::string message = errorOf(assets, "scenes/s.json");
    for (const std::string& part : c.parts) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // A hierarchy a little under the limit still loads.
  assets.write("scenes/s.json", sceneWith(deepChildren(100)));
  // 100 levels inside the scene make 2 + 200 + 1 = 203 brackets open at the leaf, below 256, where
  // the 20,000 levels above need about 40,000.
  EXPECT_EQ(errorOf(assets, "scenes/s.json"), "(no error)");
}

TEST(SceneErrorTest, ASceneFileThatIsNoPlainFileIsRefusedWithoutReadingIt) {
  testing::TempAssets assets;
  // Written so that the scenes folder exists: mkfifo and create_directory do not make missing
  // parent folders.
  assets.write("scenes/keep.json", "{}");
  const auto fifo = assets.root() / "scenes/fifo.json";
  // Opening a named pipe for reading normally waits until someone opens it for writing, and nobody
  // does here. A parser that opened the file before looking at its kind would hang the test rather
  // than fail it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(assets.root() / "scenes/folder.json");
  EXPECT_NE(errorOf(assets, "scenes/fifo.json").find("it is a FIFO (named pipe), not a regular file"), std::string::npos);
  EXPECT_NE(errorOf(assets, "scenes/folder.json").find("it is a folder, not a regular file"), std::string::npos);
}

class RunningSceneTest : public ::testing::Test {
 protected:
  // The order in the build list gives the numbers for loadNow: 0 is Good, 1 is Bad. The files have
  // to be written before the list is installed and the first scene loaded. EXPECT is used because
  // gtest's ASSERT macros cannot stand in a constructor.
  RunningSceneTest() {
    assets.write("scenes/good.json", R"({"type": "scene", "objects": [{"name": "Good", "components": [{"type": "ErrDoor"}]}]})");
    assets.write("scenes/bad.json", sceneWith(R"({"name": "D", "components": [{"type": "ErrDoor", "fields": {"target": "/Z"}}]})"));
    assets.write("scenes/build.json", R"({"type": "buildList", "scenes": [
      {"name": "Good", "file": "scenes/good.json"}, {"name": "Bad", "file": "scenes/bad.json"}]})");
    loader = &h.world().addSystem<SceneLoader>(h.world(), assets.shared());
    loader->installBuildList();
    EXPECT_TRUE(h.world().scenes().loadNow(0));
  }
  // /A is the first object of the broken file and sound in itself, so finding it would mean that
  // building had begun before the fault was found. The count takes in the error lines in the
  // harness's log, so it also fails if the fault is logged twice or the good load logged an error.
  void expectGoodSceneStands() {
    EXPECT_NE(h.world().findByPath("/Good"), nullptr);
    EXPECT_EQ(h.world().findByPath("/A"), nullptr) << "nothing of the broken scene reached the world";
    EXPECT_EQ(h.world().scenes().activeName(), "Good");
    int errors = 0;
    for (auto& line : h.log().lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(h.log().contains(
        "Cannot load scenes/bad.json at /objects/3/components/0/fields/target: ErrDoor.target (object reference): "
        "reference to nothing: no object at the path \"/Z\" in this file"));
  }

  testing::Harness h;
  testing::TempAssets assets;
  SceneLoader* loader = nullptr;
};

TEST_F(RunningSceneTest, AnImmediateLoadThatFailsLeavesTheSceneUntouched) {
  // True says only that the load was accepted, not that it will succeed; the file's fault comes
  // out in the frames that follow.
  ASSERT_TRUE(h.world().scenes().load("Bad"));
  h.frames(2);
  expectGoodSceneStands();
}

TEST_F(RunningSceneTest, AnAsynchronousLoadThatFailsLeavesTheSceneUntouchedAndSaysSo) {
  auto op = h.world().scenes().loadAsync("Bad");
  // The worker's pace is the machine's: wait for it by the clock, not by a frame count.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Frames keep running during the wait, with a short sleep between them to leave the worker time.
  // If failure is never reported, the deadline ends the loop and the checks below fail instead of
  // the test hanging.
  while (!op->failed() && std::chrono::steady_clock::now() < deadline) {
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->failed());
  // A failed load does not count as done, so code that waits for one to end has to look at both.
  EXPECT_FALSE(op->isDone());
  expectGoodSceneStands();
}

TEST_F(RunningSceneTest, StartUpLoadOfABrokenSceneFails) {
  // The failure is in the return value itself, so no frame is run before the checks.
  EXPECT_FALSE(h.world().scenes().loadNow(1));
  expectGoodSceneStands();
}

}  // namespace
}  // namespace quench

/*
 * Captures small worlds as JSON and checks the result key by key, then writes dumps to disk and
 * checks the files left there. A capture gathers the clock, scene, objects, settings, log, systems
 * and registered statics into one value that later changes to the world do not touch. A write
 * either succeeds or returns false with the reason in error. DumpedStatics is shared by the whole
 * process, so the test that changes it also resets it.
 */
#include "engine/inspect/StateDump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/StaticsBuilder.h"
#include "engine/core/World.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"
#include "tools/demo/DemoCounter.h"

namespace quench {
namespace {

struct DumpedStatics {
  static inline int currentLevel = 1;
  static inline float clock = 0;
  static inline std::string label = "start";
};
QUENCH_STATICS(DumpedStatics) {
  statics.field("currentLevel", &DumpedStatics::currentLevel);
  statics.field("clock", &DumpedStatics::clock);
  statics.field("label", &DumpedStatics::label);
}

TEST(StateDumpTest, HoldsTheClockTheSceneEveryObjectSettingsLogAndStatics) {
  testing::Harness h;
  GameObject& root = h.object("Root");
  root.transform().setPosition({1, 2, 3});
  root.transform().setLocalEulerAngles({0, 90, 0});
  root.setTag("Player");
  GameObject& child = h.object("Child", &root);
  child.transform().setLocalPosition({0, 0, 1});
  child.setActive(false);
  auto& counter = root.addComponent<DemoCounter>();
  counter.count = 5;
  counter.display = &child;
  child.addComponent<DemoCounter>().partner = &counter;
  counter.setEnabled(false);
  h.settings().setInt("Score", 120);
  h.world().time().timeScale = 0.5f;
  // Three frames of 1/60 s give 0.05 s of unscaled time, and half of that, 0.025 s, at a time
  // scale of 0.5.
  h.frames(3);
  Log::info("donee");
  DumpedStatics::currentLevel = 4;
  DumpedStatics::clock = 2.5f;

  const nlohmann::json d = StateDump::capture(h.world());
  // The values are already in d, so the reset does not disturb the checks below. It comes before
  // them so that a failed ASSERT, which leaves the test early, cannot skip it.
  StaticsRegistry::find("DumpedStatics")->resetForNewRun();
  EXPECT_EQ(d["frame"], 3);
  EXPECT_NEAR(d["time"].get<double>(), 3 * 0.5 / 60, 1e-6);
  EXPECT_NEAR(d["unscaledTime"].get<double>(), 3.0 / 60, 1e-6);
  EXPECT_EQ(d["timeScale"], 0.5);
  // With no scene loaded the index is -1 and the name is empty, but the key is still there.
  EXPECT_EQ(d["scene"], (nlohmann::json{{"index", -1}, {"name", ""}}));
  ASSERT_EQ(d["objects"].size(), 2u);
  const auto& r = d["objects"][0];
  EXPECT_EQ(r["path"], "/Root");
  EXPECT_EQ(r["tag"], "Player");
  // The JSON library compares numbers by value, so the integers here match floating-point entries
  // in the dump.
  EXPECT_EQ(r["position"], (nlohmann::json{1, 2, 3}));
  EXPECT_EQ(r["euler"], (nlohmann::json{0, 90, 0}));
  EXPECT_EQ(r["activeInHierarchy"], true);
  ASSERT_EQ(r["components"].size(), 1u) << "the transform shows as the object's pose, not as a component";
  EXPECT_EQ(r["components"][0]["type"], "DemoCounter");
  EXPECT_EQ(r["components"][0]["enabled"], false);
  EXPECT_EQ(r["components"][0]["fields"]["count"], 5);
  EXPECT_EQ(r["components"][0]["fields"]["display"], "/Root/Child") << "references as paths";
  EXPECT_EQ(r["components"][0]["fields"]["mode"], "Up");
  const auto& c = d["objects"][1];
  EXPECT_EQ(c["path"], "/Root/Child");
  EXPECT_EQ(c["activeSelf"], false) << "inactive objects are listed too";
  EXPECT_EQ(c["localPosition"], (nlohmann::json{0, 0, 1}));
  // The 90° yaw turns the child's local (0, 0, 1) into (1, 0, 0), and adding the root's (1, 2, 3)
  // gives (2, 2, 3). The match is exact, with no tolerance.
  EXPECT_EQ(c["position"], (nlohmann::json{2, 2, 3})) << "world position, turned by the parent";
  // A reference to a component needs its type as well as its object's path, whereas the reference
  // to an object above is the path alone.
  EXPECT_EQ(c["components"][0]["fields"]["partner"], (nlohmann::json{{"object", "/Root"}, {"type", "DemoCounter"}}));
  EXPECT_EQ(d["settings"], (nlohmann::json{{"Score", 120}}));
  EXPECT_EQ(d["log"].back(), (nlohmann::json{{"level", "info"}, {"text", "donee"}}));
  EXPECT_EQ(d["statics"]["DumpedStatics"], (nlohmann::json{{"currentLevel", 4}, {"clock", 2.5}, {"label", "start"}}))
      << "every described holder, its fields by name, as they are now";
}

// A system's own state shows under its dump name; a system without one adds nothing.
struct Odometer : Subsystem {
  const char* dumpName() const override { return "Odometer"; }
  // Replaces the whole of out with an object holding this system's fields.
  void dumpState(nlohmann::json& out) const override { out = {{"km", km}}; }
  int km = 0;
};
// Overrides neither hook, so adding it must leave "systems" without an entry for it.
struct Quiet : Subsystem {};

TEST(StateDumpTest, SystemsShowWhatTheyKeepUnderTheirName) {
  testing::Harness h;
  // An empty object is expected, so a missing key, which would read as null, fails.
  EXPECT_EQ(StateDump::capture(h.world())["systems"], nlohmann::json::object());
  h.world().addSystem<Quiet>();
  h.world().addSystem<Odometer>().km = 12;
  EXPECT_EQ(StateDump::capture(h.world())["systems"], (nlohmann::json{{"Odometer", {{"km", 12}}}}));
}

TEST(StateDumpTest, WriteReplacesTheFileWholeOrSaysWhyNot) {
  testing::Harness h;
  testing::TempAssets dir;
  h.object("Only");
  std::string error;
  const auto file = dir.root() / "dump.json";
  ASSERT_TRUE(StateDump::write(h.world(), file, error)) << error;
  std::ifstream in(file);
  EXPECT_EQ(nlohmann::json::parse(in)["objects"][0]["name"], "Only");
  // A temporary file beside the target must be gone once the write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir.root() / "dump.json.tmp"));
  // The folder "missing" does not exist, so the write has to fail and explain itself.
  EXPECT_FALSE(StateDump::write(h.world(), dir.root() / "missing" / "dump.json", error));
  EXPECT_NE(error.find("cannot write the state dump"), std::string::npos);
}

TEST(StateDumpTest, LiveObjectsComeBackToTheirCountWhenObjectsGo) {
  testing::Harness h;
  h.object("Stays");
  // Later counts are compared with this one instead of a fixed number, as the world may hold other
  // live objects from the start.
  const auto before = StateDump::capture(h.world())["liveObjects"].get<uint32_t>();
  GameObject& passing = h.object("Passing");
  passing.addComponent<DemoCounter>();
  // Only growth is checked; how much one object with a component adds is left open.
  EXPECT_GT(StateDump::capture(h.world())["liveObjects"].get<uint32_t>(), before);
  h.world().destroy(passing);
  h.frames(1);
  EXPECT_EQ(StateDump::capture(h.world())["liveObjects"].get<uint32_t>(), before);
}

// A chain 2,500 deep, a sibling of its second link and a second root: objects come parents
// first and siblings in order, each with
// its full path, and world poses below a moved root are the moved ones, not the ones cached
// before the move.
TEST(StateDumpTest, ADeepHierarchyComesInOrderWithFreshWorldPoses) {
  constexpr int kDepth = 2500;
  testing::Harness h;
  GameObject* parent = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    // The first link, at i = 0, is named "c" and has no parent, so it becomes a root. From there
    // the names alternate, giving paths such as /c/ab/c.
    GameObject& go = h.object(i % 2 ? "ab" : "c", parent);
    go.transform().setLocalPosition({1, 0, 0});
    parent = &go;
  }
  GameObject& root = *h.world().roots().front();
  // Joins the root after the chain's second link, so it must be listed after everything below that
  // link.
  h.object("Sibling", &root);
  h.object("Beside");
  (void)StateDump::capture(h.world());  // every world pose read, so now cached
  // Only the root is touched. The links below it keep their local poses, so their world positions
  // can change only by following it.
  root.transform().setLocalPosition({10, 0, 0});

  const nlohmann::json objects = StateDump::capture(h.world())["objects"];
  ASSERT_EQ(objects.size(), static_cast<size_t>(kDepth) + 2);
  std::string path;
  for (int i = 0; i < kDepth; ++i) {
    path += i % 2 ? "/ab" : "/c";
    ASSERT_EQ(objects[static_cast<size_t>(i)]["path"], path) << "object " << i;
    // Each link sits 1 along x from its parent, so link i is at 10 + i once the root is at 10.
    // These are small whole numbers, which float holds exactly, so no tolerance is needed.
    ASSERT_EQ(objects[static_cast<size_t>(i)]["position"][0], 10.0 + i) << "object " << i;
  }
  EXPECT_EQ(objects[kDepth]["path"], "/c/Sibling") << "after the whole chain below its elder sibling";
  EXPECT_EQ(objects.back()["path"], "/Beside");
}

// A dump aimed at a link lands in the link's target; one aimed at a FIFO or a device is refused
// and leaves it as it was; a failed dump leaves no temp file.
TEST(StateDumpTest, WritesThroughLinksAndNeverOverWhatIsNoPlainFile) {
  testing::Harness h;
  testing::TempAssets dir;
  h.object("Only");
  std::string error;
  const auto target = dir.root() / "real.json";
  const auto link = dir.root() / "link.json";
  // The target does not exist yet. The link is made first, and the write through it has to create
  // the file.
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(StateDump::write(h.world(), link, error)) << error;
  // Replacing the link itself with a plain file would fail this check, even though reading through
  // that path would still work.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  std::ifstream in(target);
  EXPECT_EQ(nlohmann::json::parse(in)["objects"][0]["name"], "Only");

  const auto fifo = dir.root() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Opening a FIFO for writing normally waits until a reader appears. There is none here, so the
  // refusal has to come without such an open or the test would hang.
  EXPECT_FALSE(StateDump::write(h.world(), fifo, error));
  EXPECT_NE(error.find("is a FIFO (named pipe), not a regular file, and is left untouched"), std::string::npos) << error;
  // symlink_status only looks at the entry and does not open it, so this check cannot block
  // either.
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
  // The link itself is harmless; what counts is the kind of file it leads to.
  const auto toDevice = dir.root() / "null.json";
  std::filesystem::create_symlink("/dev/null", toDevice);
  EXPECT_FALSE(StateDump::write(h.world(), toDevice, error));
  EXPECT_NE(error.find("character device"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // Looks through the folder after one successful write and two refused ones, so a leftover from
  // any of them would be found.
  for (const auto& entry : std::filesystem::directory_iterator(dir.root()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace quench

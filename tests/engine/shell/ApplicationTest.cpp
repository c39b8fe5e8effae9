/*
 * Runs the whole application inside the test process from command-line options and judges it by
 * exit status, log and dumped state. The fixture writes a build list with one good and one broken
 * scene, and `options` points each run at temporary folders. Start-up hooks and the windowed
 * runner are set through static calls, so they outlast a single run and are cleared after each
 * test.
 */
#include "engine/shell/Application.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TempAssets.h"
#include "tools/demo/DemoCounter.h"

namespace quench {
namespace {

// A stand-in for the window: counts its frames and steps the world.
class CountingRunner : public FrameRunner {
 public:
  // Counts into the test's own variable, because the runner is handed over to the application and
  // the number is needed after the run.
  explicit CountingRunner(int& frames) : frames_(frames) {}
  bool frame(World& world, float delta) override {
    ++frames_;
    world.step(delta);
    return frames_ < 4;  // the "window" closes after four frames
  }

 private:
  int& frames_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    // Broken is valid JSON and listed like First; only its component type is unknown, so it fails
    // when loaded.
    assets.write("scenes/build.json", R"({"type": "buildList", "scenes": [
      {"name": "First", "file": "scenes/first.json"}, {"name": "Broken", "file": "scenes/broken.json"}]})");
    assets.write("scenes/first.json", R"({"type": "scene", "objects": [{"name": "Counter", "components": [{"type": "DemoCounter"}]}]})");
    assets.write("scenes/broken.json", R"({"type": "scene", "objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
  }
  // The hooks and runner factories capture a test's local variables by reference, so one left
  // registered could later touch variables that are gone.
  ~ApplicationTest() override {
    Application::clearStartupHooks();
    Application::setWindowedRunner(nullptr);
  }
  LaunchOptions options(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--assets", assets.root().string(), "--data-dir", (data.root() / "saves").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = LaunchOptions::parse(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options.value_or(LaunchOptions{});
  }
  // Reads one fixed name, so a test has to pass this same path to --dump-state. A missing or empty
  // file makes the JSON parser throw, which fails the test.
  nlohmann::json readDump() {
    std::ifstream in(data.root() / "dump.json");
    return nlohmann::json::parse(in);
  }

  LogCapture log;
  testing::TempAssets assets;
  testing::TempAssets data;
};

TEST_F(ApplicationTest, AHeadlessRunPlaysItsFramesAndDumpsTheState) {
  const auto dump = (data.root() / "dump.json").string();
  EXPECT_EQ(Application(options({"--headless", "--frames", "5", "--dump-state", dump})).run(), 0);
  const auto d = readDump();
  EXPECT_EQ(d["frame"], 5);
  EXPECT_EQ(d["scene"]["name"], "First");
  EXPECT_EQ(d["objects"][0]["components"][0]["fields"]["updates"], 5);
  // The fixture does not create the saves folder itself; the run is only given its path.
  EXPECT_TRUE(std::filesystem::exists(data.root() / "saves" / "quench.log"));
  EXPECT_FALSE(log.hasErrors());
}

TEST_F(ApplicationTest, StartUpHooksSeeTheOptionsBeforeTheFirstSceneLoads) {
  // 99 is neither an index in this build list nor the -1 for no scene, so the check below fails if
  // the hook did not run.
  int seenLevel = 0, seenRobot = 0, indexAtHook = 99;
  Application::addStartupHook([&](const LaunchOptions& o, World& world) {
    seenLevel = o.level.value_or(0);
    seenRobot = Application::current().robot.value_or(0);
    indexAtHook = world.scenes().activeIndex();
  });
  EXPECT_EQ(Application(options({"--headless", "--frames", "1", "--level", "7", "--robot", "2"})).run(), 0);
  EXPECT_EQ(seenLevel, 7);
  EXPECT_EQ(seenRobot, 2);
  EXPECT_EQ(indexAtHook, -1) << "no scene yet";
  EXPECT_FALSE(Application::current().level) << "the published options end with the run";
}

TEST_F(ApplicationTest, ABrokenFirstSceneOrUnknownSceneEndsWithStatusTwoAndOneMessage) {
  EXPECT_EQ(Application(options({"--headless", "--scene", "Broken"})).run(), 2);
  EXPECT_TRUE(log.containsSubstring("Cannot load scenes/broken.json at /objects/0/components/0/type: unknown component type \"NoSuchThing\""));
  // Counted before the next run writes to the same log; each comparison adds 0 or 1.
  int errors = 0;
  for (auto& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);

  EXPECT_EQ(Application(options({"--headless", "--scene", "Nowhere"})).run(), 2);
  EXPECT_TRUE(log.contains("--scene Nowhere is not in the build list; give one of \"First\", \"Broken\" or an index from 0 to 1"));
  EXPECT_EQ(Application(options({"--headless", "--scene", "1"})).run(), 2) << "by index too";
}

TEST_F(ApplicationTest, ScriptsRunToTheirEndOrStopAtTheirBadLine) {
  data.write("good.txt", "frames 2\ncall DemoCounter.add 3\nframes 1\n");
  data.write("bad.txt", "frames 2\nclick /Nope\nframes 100\n");
  const auto dump = (data.root() / "dump.json").string();
  EXPECT_EQ(Application(options({"--headless", "--script", (data.root() / "good.txt").string(), "--dump-state", dump})).run(), 0);
  auto d = readDump();
  EXPECT_EQ(d["frame"], 3) << "the run ends with the script";
  EXPECT_EQ(d["objects"][0]["components"][0]["fields"]["count"], 3);

  const auto bad = (data.root() / "bad.txt").string();
  // A missing object shows only when its line runs, unlike `fly` below, which the parser refuses.
  EXPECT_EQ(Application(options({"--headless", "--script", bad})).run(), 2);
  EXPECT_TRUE(log.contains(bad + ":2: no object at the path \"/Nope\""));

  data.write("worse.txt", "frames 1\nfly away\n");
  EXPECT_EQ(Application(options({"--headless", "--script", (data.root() / "worse.txt").string()})).run(), 2);
  EXPECT_TRUE(log.containsSubstring("worse.txt:2: unknown command \"fly\""));

  // Writes over the first run's dump, where the frame was 3, so 2 shows both a new file and a
  // script cut short. Ending this way still gives status 0.
  EXPECT_EQ(Application(options({"--headless", "--frames", "2", "--script", (data.root() / "good.txt").string(), "--dump-state",
                                 dump}))
                .run(),
            0);
  EXPECT_EQ(readDump()["frame"], 2) << "--frames cuts a longer script short";
}

TEST_F(ApplicationTest, WithoutHeadlessTheWindowedRunnerTakesOverWhenThereIsOne) {
  // No runner is set yet, so the run falls back to headless, says so in the log and still
  // succeeds.
  EXPECT_EQ(Application(options({"--frames", "2"})).run(), 0);
  EXPECT_TRUE(log.contains("There is no window yet: running headless (pass --headless to say so)."));

  int frames = 0;
  Application::setWindowedRunner([&](const LaunchOptions&, World&) { return std::make_unique<CountingRunner>(frames); });
  EXPECT_EQ(Application(options({})).run(), 0);
  EXPECT_EQ(frames, 4) << "the run ends when the window closes";
  frames = 0;
  EXPECT_EQ(Application(options({"--headless", "--frames", "3"})).run(), 0);
  EXPECT_EQ(frames, 0) << "--headless never opens the window";
}

TEST_F(ApplicationTest, CheckScenesReportsEveryBrokenFile) {
  // Without a path, the one broken file is enough for status 2; naming a good file limits the
  // check to it.
  EXPECT_EQ(Application(options({"--check-scenes"})).run(), 2);
  EXPECT_TRUE(log.containsSubstring("Cannot load scenes/broken.json"));
  EXPECT_EQ(Application(options({"--check-scenes", "scenes/first.json"})).run(), 0);
}

}  // namespace
}  // namespace quench

/*
 * Checks asynchronous scene loads: the file is read while frames go on, the new objects are built
 * ahead out of sight, and the finished scene then replaces the old one except for survivors. The
 * fixture writes a small scene, a big one and a build list to temporary assets and starts in the
 * small scene. The tests run frames by hand and watch the progress, where 0.9 means ready to
 * switch and 1 means done. The last two use deterministic loads, whose frame count must not depend
 * on the machine's speed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string_view>
#include <thread>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"
#include "tools/demo/DemoCounter.h"

namespace quench {
namespace {

// A scene big enough that reading it spans many frames: rows of counters, each pointing at
// its neighbour.
std::string bigScene(int rows) {
  std::string s = R"({"type": "scene", "name": "Big", "objects": [)";
  for (int i = 0; i < rows; ++i) {
    if (i) s += ",";
    // Row7 shows "/Row6", so references between objects have to be resolved; Row0 has no row
    // before it and points at itself. With its Leaf each row makes two objects.
    s += R"({"name": "Row)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i) +
         R"(, 0, 0]}, "components": [{"type": "DemoCounter", "fields": {"label": "row", "step": 2, "display": "/Row)" +
         std::to_string(i == 0 ? 0 : i - 1) + R"("}}], "children": [{"name": "Leaf", "components": [{"type": "DemoCounter"}]}]})";
  }
  return s + "]}";
}

class AsyncLoadTest : public ::testing::Test {
 protected:
  AsyncLoadTest() {
    assets.write("scenes/old.json", R"({"type": "scene", "objects": [
      {"name": "Old", "components": [{"type": "DemoCounter"}]},
      {"name": "Keeper", "survivesLoads": true, "components": [{"type": "DemoCounter"}]}]})");
    assets.write("scenes/big.json", bigScene(kRows));
    assets.write("scenes/build.json", R"({"type": "buildList", "scenes": [
      {"name": "Old", "file": "scenes/old.json"}, {"name": "Big", "file": "scenes/big.json"}]})");
    // The build list has to be installed before a scene can be loaded by index or name. Old is
    // index 0 and Big is index 1.
    h.world().addSystem<SceneLoader>(h.world(), assets.shared()).installBuildList();
    EXPECT_TRUE(h.world().scenes().loadNow(0));
    old = h.world().findByPath("/Old")->getComponent<DemoCounter>();
    keeper = h.world().findByPath("/Keeper");
  }
  static constexpr int kRows = 4000;  // 8,000 objects: many frames' worth of reading

  testing::Harness h;
  testing::TempAssets assets;
  // A Ref tests false once its object is destroyed, so the tests can ask whether the old scene is
  // gone without touching freed memory.
  Ref<DemoCounter> old;
  Ref<GameObject> keeper;
};

TEST_F(AsyncLoadTest, ProgressRisesWhileFramesRunThenTheNewSceneReplacesAllButSurvivors) {
  h.frames(1);
  const size_t objectsBefore = h.world().objectCount();
  auto op = h.world().scenes().loadAsync("Big");
  std::vector<float> seen;
  int framesWhileLoading = 0;
  // The cap on frames ends the test with a failure if a load never finishes, instead of hanging
  // it.
  while (!op->isDone() && framesWhileLoading < 100000) {
    EXPECT_EQ(h.world().objectCount(), objectsBefore) << "nothing of the new scene exists before it is complete";
    seen.push_back(op->progress());
    h.frames(1);
    ++framesWhileLoading;
    // Frames here take almost no time, so a short sleep gives the worker room to read between
    // them.
    if (!op->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_GT(framesWhileLoading, 3) << "the frame loop went on while the worker read the scene";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "progress never goes back";
  std::set<float> steps;
  for (float p : seen) {
    EXPECT_LE(p, 0.9f);
    // 0 and 0.9 are left out: they would show even if the progress jumped straight from start to
    // ready.
    if (p > 0 && p < 0.9f) steps.insert(p);
  }
  EXPECT_GE(steps.size(), 3u) << "several distinct values between 0 and 0.9 while reading";

  EXPECT_FALSE(old) << "the old scene's objects are gone";
  EXPECT_TRUE(keeper) << "objects marked to survive loads remain";
  EXPECT_EQ(h.world().scenes().activeName(), "Big");
  EXPECT_EQ(h.world().scenes().activeIndex(), 1);
  // 4000 rows of two objects each and the surviving keeper: 8001.
  EXPECT_EQ(h.world().objectCount(), 2u * kRows + 1);
  auto* row7 = h.world().findByPath("/Row7")->getComponent<DemoCounter>();
  EXPECT_EQ(row7->display.get(), h.world().findByPath("/Row6"));
  EXPECT_EQ(row7->step, 2);
  h.frames(1);
  EXPECT_EQ(row7->updates, 1) << "the new scene runs";
}

TEST_F(AsyncLoadTest, ActivationCanBeHeldAtNinetyPercent) {
  auto op = h.world().scenes().loadAsync("Big");
  // Set before any frame runs, so the load can't switch scenes before the hold is in place.
  op->allowSceneActivation = false;
  int frames = 0;
  while (op->progress() < 0.9f && frames++ < 100000) {
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(op->progress(), 0.9f) << "exactly 0.9: ready, waiting for permission";
  const int updates = old->updates;
  h.frames(5);
  EXPECT_FALSE(op->isDone());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->updates, updates + 5) << "the old scene plays on while the load waits";
  op->allowSceneActivation = true;
  // Everything is ready by now, so one frame after the permission is enough for the switch.
  h.frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(old);
  EXPECT_EQ(h.world().scenes().activeName(), "Big");
}

TEST_F(AsyncLoadTest, TheOldSceneKeepsUpdatingDuringTheLoad) {
  auto op = h.world().scenes().loadAsync("Big");
  int frames = 0;
  int lastUpdates = old->updates;
  while (!op->isDone() && frames < 100000) {
    h.frames(1);
    // The frame that finishes the load destroys the old scene, so old must not be read after it.
    if (op->isDone()) break;
    ++frames;
    EXPECT_EQ(old->updates, lastUpdates + 1);
    lastUpdates = old->updates;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GT(frames, 3);
}

// With a tiny budget the build ahead takes many frames after the reading, each a small slice;
// nothing of the new scene shows or wakes until the switch, and the result is the whole build's.
TEST_F(AsyncLoadTest, TheNewSceneIsBuiltAheadASliceAFrameAndSwitchesInWhole) {
  h.world().scenes().setBuildBudget(1e-9);  // the least a slice does: a few objects
  h.frames(1);
  const size_t objectsBefore = h.world().objectCount();
  auto op = h.world().scenes().loadAsync("Big");
  int buildingFrames = 0;
  float last = 0;
  int frames = 0;
  while (!op->isDone() && frames++ < 100000) {
    h.frames(1);
    if (op->isDone()) break;
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    // Staged roots are objects built but not yet switched in, so this branch sees only the frames
    // between reading and the switch.
    if (h.world().stagedRootCount() > 0) {
      ++buildingFrames;
      ASSERT_TRUE(old) << "the old scene stays until the switch";
      EXPECT_EQ(h.world().findByPath("/Row0"), nullptr) << "built ahead, not yet part of the scene";
      EXPECT_EQ(h.world().objectCount(), objectsBefore);
      EXPECT_GE(op->progress(), 0.45f) << "reading fills the first half of the bar";
      EXPECT_LT(op->progress(), 0.9f);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the worker is reading
    }
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_GT(buildingFrames, 100) << "16,000 steps (objects, then their fields) a few at a time";
  EXPECT_FALSE(old);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(h.world().stagedRootCount(), 0u);
  EXPECT_EQ(h.world().objectCount(), 2u * kRows + 1);
  EXPECT_EQ(h.world().roots().front(), keeper.get()) << "survivors first, then the new scene in the file's order";
  EXPECT_EQ(h.world().roots()[1]->name(), "Row0");
  auto* row7 = h.world().findByPath("/Row7")->getComponent<DemoCounter>();
  EXPECT_EQ(row7->display.get(), h.world().findByPath("/Row6"));
  EXPECT_EQ(row7->step, 2);
  // Nothing of the new scene has updated in the frame that switched it in.
  EXPECT_EQ(row7->updates, 0);
  h.frames(1);
  EXPECT_EQ(row7->updates, 1) << "the new scene runs from the frame after the switch";
}

// A plain load asked for while the new scene is being built ahead wins, and what was built
// ahead is freed.
TEST_F(AsyncLoadTest, ALoadAskedForDuringTheBuildAheadDropsIt) {
  h.world().scenes().setBuildBudget(1e-9);
  const size_t objectsBefore = h.world().objectCount();
  auto op = h.world().scenes().loadAsync("Big");
  // Stops at the first frame with something staged. The tiny budget leaves most of the scene still
  // to build, so the plain load below arrives in the middle.
  for (int frames = 0; h.world().stagedRootCount() == 0 && frames < 100000; ++frames) {
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_GT(h.world().stagedRootCount(), 0u);
  ASSERT_TRUE(h.world().scenes().load("Old"));
  // load() only asks; the frame carries it out and drops the staged objects.
  h.frames(1);
  EXPECT_EQ(h.world().stagedRootCount(), 0u);
  // Two objects before, Old and Keeper. The first Keeper survives the reload and the file brings
  // both again, which makes three.
  EXPECT_EQ(h.world().objectCount(), objectsBefore + 1) << "the old scene again, and a second keeper beside the first";
  EXPECT_EQ(h.world().scenes().activeName(), "Old");
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(h.world().scenes().isLoadingAsync());
}

// Frames an asynchronous load of `name` takes, with the progress seen at the end of each.
struct StepwiseLoad {
  int frames = 0;
  std::vector<float> progress;
  bool done = false;
};

// Runs one frame at a time until the load is done, has failed or reaches the cap. A failed load
// comes back with done still false.
StepwiseLoad loadStepwise(testing::Harness& h, std::string_view name) {
  StepwiseLoad run;
  auto op = h.world().scenes().loadAsync(name);
  while (!op->isDone() && !op->failed() && run.frames < 100000) {
    h.frames(1);
    ++run.frames;
    run.progress.push_back(op->progress());
    // A slow machine: had the frame count depended on a worker, this would change it.
    if (run.frames % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  run.done = op->isDone();
  return run;
}

TEST_F(AsyncLoadTest, DeterministicLoadsTakeTheSameFramesEveryTimeWithProgressStepByStep) {
  h.world().scenes().setDeterministicLoads(true);
  const StepwiseLoad first = loadStepwise(h, "Big");
  ASSERT_TRUE(first.done);
  EXPECT_FALSE(old) << "the new scene replaced the old one";
  EXPECT_EQ(h.world().objectCount(), 2u * kRows + 1);
  // Back to the small scene, so the second load starts from the same place as the first.
  ASSERT_TRUE(h.world().scenes().loadNow(0));
  const StepwiseLoad second = loadStepwise(h, "Big");
  ASSERT_TRUE(second.done);
  EXPECT_EQ(first.frames, second.frames);
  // The values are compared exactly, so both runs have to report the same steps in the same
  // frames.
  EXPECT_EQ(first.progress, second.progress);
  // Reading 8,000 objects reports many steps; each shows for one frame below 0.9, rising.
  EXPECT_GT(first.frames, 10);
  // Leaves out the last entry, the frame of the switch, where the progress is 1.
  for (size_t i = 0; i + 1 < first.progress.size(); ++i) {
    EXPECT_LT(first.progress[i], 0.9f) << "frame " << i;
    if (i) {
      EXPECT_GE(first.progress[i], first.progress[i - 1]) << "frame " << i;
    }
  }
  EXPECT_FLOAT_EQ(first.progress.back(), 1.0f);
}

TEST_F(AsyncLoadTest, DeterministicLoadOfABrokenSceneFailsAndTheRunningSceneStays) {
  // Replaces the big scene's file before it is read. The build list still names it, so the load
  // starts and fails on the unknown component type.
  assets.write("scenes/big.json", R"({"type": "scene", "objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  h.world().scenes().setDeterministicLoads(true);
  const StepwiseLoad run = loadStepwise(h, "Big");
  EXPECT_FALSE(run.done);
  EXPECT_TRUE(old) << "the running scene stays";
  EXPECT_EQ(h.world().scenes().activeIndex(), 0);
  EXPECT_TRUE(h.log().containsSubstring("NoSuchType"));
}

}  // namespace
}  // namespace quench

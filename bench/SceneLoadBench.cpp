// Loading a scene file against parsing the same JSON with nlohmann-json alone, at 10,000 and
// 20,000 objects, and the main thread's frames during an asynchronous load against idle ones.
// Pairs are named <Group>_Baseline / <Group>_Engine; tools/run_benchmarks.sh
// prints each engine figure with its ratio to the baseline of the same size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneParser.h"

namespace quench {
namespace {

// Half the objects are roots, each with one child; every root carries a described behaviour
// with a few fields, one of them a reference to its neighbour, like a level's props.
std::string sceneText(int objects) {
  std::string s = R"({"type": "scene", "name": "Bench", "objects": [)";
  const int roots = objects / 2;
  for (int i = 0; i < roots; ++i) {
    if (i) s += ",";
    const std::string n = std::to_string(i);
    s += R"({"name": "Prop)" + n + R"(", "transform": {"position": [)" + n + R"(, 0, 1.5], "rotation": [0, 45, 0]},)"
         R"("components": [{"type": "DemoCounter", "fields": {"label": "prop", "step": 3, "mode": "Down", "display": "/Prop)" +
         std::to_string(i == 0 ? 0 : i - 1) + R"("}}], "children": [{"name": "Part", "transform": {"scale": [2, 2, 2]}}]})";
  }
  return s + "]}";
}

void SceneLoad_Baseline(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Read, check and build the objects; the unload that follows is not timed.
void SceneLoad_Engine(benchmark::State& state) {
  Log::setStderrEnabled(false);
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  AssetDatabase assets;
  World world;
  for (auto _ : state) {
    SceneData data = SceneParser(assets).parseScene(text, "bench.json");
    SceneBuilder::build(world, data);
    state.PauseTiming();
    world.unloadSceneObjects();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reading and checking alone (what a worker thread does during an asynchronous load).
void SceneParse_Baseline(benchmark::State& state) { SceneLoad_Baseline(state); }
void SceneParse_Engine(benchmark::State& state) {
  const std::string text = sceneText(static_cast<int>(state.range(0)));
  AssetDatabase assets;
  for (auto _ : state) {
    SceneData data = SceneParser(assets).parseScene(text, "bench.json");
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The main thread's frames while a scene of `objects` loads asynchronously, paced at 60 Hz as
// a loading screen runs, against the same world's idle frames: each iteration reports the 99th
// percentile of its frames' times (the slowest frame when there are fewer than 100), once as
// the work each frame does (AsyncLoadFrame) and once as the time from one frame's start to the
// next (AsyncLoadPeriod), which is what a player sees: a frame is late only when its work
// overruns the pace.
using Clock = std::chrono::steady_clock;
constexpr auto kPace = std::chrono::microseconds(16667);

struct AsyncScene {
  std::filesystem::path root;
  std::shared_ptr<AssetDatabase> assets;
  World world;
  explicit AsyncScene(int objects) {
    Log::setStderrEnabled(false);
    root = std::filesystem::temp_directory_path() / ("quench-bench-async-" + std::to_string(objects));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Big.json") << sceneText(objects);
    assets = std::make_shared<AssetDatabase>(root);
    std::vector<SceneDefinition> list;
    list.emplace_back("Empty", [](World& w) { w.createObject("LoadingScreen"); });
    list.push_back(SceneDefinition::fromData("Big", [a = assets](const SceneProgress& progress) {
      return SceneLoader::prepare(a, "scenes/Big.json", progress);
    }));
    world.scenes().setBuildList(std::move(list));
    world.scenes().loadNow(0);
  }
  ~AsyncScene() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // One paced frame; returns how long its work took (s), or with `period`, how long since the
  // previous frame began (s).
  double frame(Clock::time_point& next, bool period = false) {
    const auto begin = Clock::now();
    world.step(1.0f / 60.0f);
    const double took = std::chrono::duration<double>(Clock::now() - begin).count();
    const double since = std::chrono::duration<double>(begin - lastBegin).count();
    lastBegin = begin;
    // A frame that overran starts the next at once, as a vsynced loop that missed its slot.
    next = std::max(next + kPace, Clock::now());
    std::this_thread::sleep_until(next);
    return period ? since : took;
  }
  Clock::time_point lastBegin = Clock::now();
};

double p99(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

void idleFrames(benchmark::State& state, bool period) {
  AsyncScene scene(static_cast<int>(state.range(0)));
  auto next = Clock::now();
  scene.frame(next);
  for (auto _ : state) {
    std::vector<double> times;
    for (int i = 0; i < 30; ++i) times.push_back(scene.frame(next, period));
    state.SetIterationTime(p99(std::move(times)));
  }
}

void loadingFrames(benchmark::State& state, bool period) {
  AsyncScene scene(static_cast<int>(state.range(0)));
  auto next = Clock::now();
  scene.frame(next);
  int frames = 0;
  for (auto _ : state) {
    auto op = scene.world.scenes().loadAsync(1);
    std::vector<double> times;
    while (!op->isDone() && !op->failed()) times.push_back(scene.frame(next, period));
    frames += static_cast<int>(times.size());
    state.SetIterationTime(p99(std::move(times)));
    state.PauseTiming();
    scene.world.scenes().loadNow(0);
    scene.frame(next);
    state.ResumeTiming();
  }
  state.counters["framesPerLoad"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void AsyncLoadFrame_Baseline(benchmark::State& state) { idleFrames(state, false); }
void AsyncLoadFrame_Engine(benchmark::State& state) { loadingFrames(state, false); }
void AsyncLoadPeriod_Baseline(benchmark::State& state) { idleFrames(state, true); }
void AsyncLoadPeriod_Engine(benchmark::State& state) { loadingFrames(state, true); }

// The growth from 10k to 20k objects compares two runs of the engine, not a run with its
// baseline: each size is measured several times, interleaved at random with the other rows
// (run_benchmarks.sh asks for that), and the report takes the median, so that a moment of load on
// the machine lands on one sample and not on one size.
constexpr int kSizeRepetitions = 5;

}  // namespace
}  // namespace quench

BENCHMARK(quench::SceneLoad_Baseline)->Arg(10000)->Arg(20000)->Repetitions(quench::kSizeRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneLoad_Engine)->Arg(10000)->Arg(20000)->Repetitions(quench::kSizeRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneParse_Baseline)->Arg(10000)->Arg(20000)->Repetitions(quench::kSizeRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneParse_Engine)->Arg(10000)->Arg(20000)->Repetitions(quench::kSizeRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::AsyncLoadFrame_Baseline)->Arg(10000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::AsyncLoadFrame_Engine)->Arg(10000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::AsyncLoadPeriod_Baseline)->Arg(10000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::AsyncLoadPeriod_Engine)->Arg(10000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

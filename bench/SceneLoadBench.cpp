// Loading a scene file against parsing the same JSON with nlohmann-json alone, at 10,000 and
// 20,000 objects. Pairs are named <Group>_Baseline / <Group>_Engine; tools/run_benchmarks.sh
// prints each engine figure with its ratio to the baseline of the same size.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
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

}  // namespace
}  // namespace quench

BENCHMARK(quench::SceneLoad_Baseline)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneLoad_Engine)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneParse_Baseline)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SceneParse_Engine)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

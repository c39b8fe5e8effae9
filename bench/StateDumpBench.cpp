// The state dump of a deep hierarchy against the same number of objects side by side: with
// world poses kept between reads and paths built once per object, depth should cost little more
// than the longer paths it has to print.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/inspect/StateDump.h"

namespace quench {
namespace {

// `n` objects, each a little off its parent so every world pose is a real product.
void fill(World& world, int64_t n, bool chain) {
  Transform* parent = nullptr;
  for (int64_t i = 0; i < n; ++i) {
    GameObject& go = world.createObject("node", chain ? parent : nullptr);
    go.transform().setLocalPosition({0.01f, 0.02f, 0});
    go.transform().setLocalEulerAngles({0, 0.5f, 0});
    parent = &go.transform();
  }
}

// Each pass moves the first root, so in the chain every world pose below it is stale.
void run(benchmark::State& state, bool chain) {
  Log::setStderrEnabled(false);
  World world;
  fill(world, state.range(0), chain);
  Transform& first = world.roots().front()->transform();
  float x = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    first.setLocalPosition({x += 0.001f, 0, 0});
    const std::string text = StateDump::capture(world).dump(2);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same objects as roots: what the dump costs without any depth.
void DeepHierarchyDump_Baseline(benchmark::State& state) { run(state, false); }

// One chain `n` objects deep.
void DeepHierarchyDump_Engine(benchmark::State& state) { run(state, true); }

}  // namespace
}  // namespace quench

BENCHMARK(quench::DeepHierarchyDump_Baseline)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::DeepHierarchyDump_Engine)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

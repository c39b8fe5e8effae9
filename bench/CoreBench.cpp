// Frame dispatch and routine costs against plain C++ doing the same work.
// Pairs are named <Group>_Baseline / <Group>_Engine; tools/run_benchmarks.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quench {
namespace {

// Four behaviour kinds interleaved, so dispatch cannot settle on one call target.
int64_t sink = 0;
struct UpA : Behaviour { void update() override { sink += 1; } };
struct UpB : Behaviour { void update() override { sink += 2; } };
struct UpC : Behaviour { void update() override { sink += 3; } };
struct UpD : Behaviour { void update() override { sink += 4; } };

struct Plain {
  virtual ~Plain() = default;
  virtual void update() = 0;
};
struct PA : Plain { void update() override { sink += 1; } };
struct PB : Plain { void update() override { sink += 2; } };
struct PC : Plain { void update() override { sink += 3; } };
struct PD : Plain { void update() override { sink += 4; } };

// `n` behaviours of the four kinds, interleaved, each on its own object.
void fillWorld(World& world, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    GameObject& go = world.createObject("b");
    switch (i % 4) {
      case 0: go.addComponent<UpA>(); break;
      case 1: go.addComponent<UpB>(); break;
      case 2: go.addComponent<UpC>(); break;
      default: go.addComponent<UpD>(); break;
    }
  }
  world.step(0.01f);  // runs the starts
}

// The baseline's loop, on a cache line of its own: where it lands in the program moved its time
// by a sixth (1.48 to 1.93 us for 1,000 calls) from edits elsewhere in this file.
[[gnu::noinline, gnu::aligned(64)]] void updateAll(const std::vector<Behaviour*>& objects) {
  for (Behaviour* o : objects) o->update();
}

// A plain loop of virtual calls over the very behaviours the engine's frame visits, in the order
// it visits them (each type's in the order they were made, types in the order they first
// came), so the ratio measures the frame's walk and not where the objects sit or which order
// reads memory more kindly.
void FrameUpdates_Baseline(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  fillWorld(world, state.range(0));
  std::vector<const ComponentType*> types;
  std::vector<std::vector<Behaviour*>> byType;
  for (GameObject* r : world.roots()) {
    auto* b = static_cast<Behaviour*>(r->components()[1].get());
    auto at = std::find(types.begin(), types.end(), &b->type());
    if (at == types.end()) {
      types.push_back(&b->type());
      byType.emplace_back();
      at = types.end() - 1;
    }
    byType[static_cast<size_t>(at - types.begin())].push_back(b);
  }
  std::vector<Behaviour*> objects;
  for (const auto& group : byType) objects.insert(objects.end(), group.begin(), group.end());
  for (auto _ : state) {
    updateAll(objects);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrameUpdates_Engine(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  fillWorld(world, state.range(0));
  for (auto _ : state) {
    world.step(0.01f);  // short enough to owe no fixed step most frames
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Finding the active objects of one tag among 10,000 (1 in 100 tagged): the engine's index
// against a walk over every object comparing tags.
constexpr int kTagScene = 10000;
void fillTagged(World& world) {
  for (int i = 0; i < kTagScene; ++i) {
    GameObject& go = world.createObject("o");
    if (i % 100 == 0) go.setTag("Enemy");
  }
}

void TagLookup_Baseline(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  fillTagged(world);
  for (auto _ : state) {
    std::vector<GameObject*> found;
    std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (!go->activeInHierarchy()) continue;
      if (go->compareTag("Enemy")) found.push_back(go);
      for (Transform* c : go->transform().children()) stack.push_back(&c->gameObject());
    }
    benchmark::DoNotOptimize(found);
  }
}

void TagLookup_Engine(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  fillTagged(world);
  for (auto _ : state) {
    auto found = world.findAllWithTag("Enemy");
    benchmark::DoNotOptimize(found);
  }
}

struct Sleeper : Behaviour {
  Routine sleep() { co_await waitForSeconds(1e9); }
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      ++sink;
    }
  }
};

void WaitingRoutines_Baseline(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;  // an empty frame
  for (auto _ : state) world.step(0.01f);
}

void WaitingRoutines_Engine(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  auto& s = world.createObject("s").addComponent<Sleeper>();
  for (int64_t i = 0; i < state.range(0); ++i) s.startRoutine(s.sleep());
  for (auto _ : state) world.step(0.01f);
}

// The four plain kinds interleaved, as the behaviours are: with one kind alone the compiler
// sees a single possible target and folds the calls away, leaving only the empty frame.
std::vector<std::unique_ptr<Plain>> plainCalls(int64_t n) {
  std::vector<std::unique_ptr<Plain>> calls;
  for (int64_t i = 0; i < n; ++i) {
    switch (i % 4) {
      case 0: calls.push_back(std::make_unique<PA>()); break;
      case 1: calls.push_back(std::make_unique<PB>()); break;
      case 2: calls.push_back(std::make_unique<PC>()); break;
      default: calls.push_back(std::make_unique<PD>()); break;
    }
  }
  return calls;
}

void RoutineResume_Baseline(benchmark::State& state) {
  Log::setStderrEnabled(false);
  std::vector<std::unique_ptr<Plain>> calls = plainCalls(state.range(0));
  World world;  // the frame around the resumes is part of the engine figure, so count it here too
  for (auto _ : state) {
    world.step(0.01f);
    for (auto& c : calls) c->update();
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RoutineResume_Engine(benchmark::State& state) {
  Log::setStderrEnabled(false);
  World world;
  auto& s = world.createObject("s").addComponent<Sleeper>();
  for (int64_t i = 0; i < state.range(0); ++i) s.startRoutine(s.everyFrame());
  for (auto _ : state) {
    world.step(0.01f);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace
}  // namespace quench

// Repeated, interleaved at random with the other rows (run_benchmarks.sh), and reported as the
// median: a ratio near 1 moves with where the code lands and with the machine's load, and
// alternating the two sides takes both out of the comparison.
BENCHMARK(quench::FrameUpdates_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Repetitions(5);
BENCHMARK(quench::FrameUpdates_Engine)->Arg(1000)->Arg(10000)->Arg(100000)->Repetitions(5);
BENCHMARK(quench::WaitingRoutines_Baseline)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(quench::WaitingRoutines_Engine)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(quench::RoutineResume_Baseline)->Arg(1000)->Arg(10000)->Repetitions(5);
BENCHMARK(quench::RoutineResume_Engine)->Arg(1000)->Arg(10000)->Repetitions(5);
BENCHMARK(quench::TagLookup_Baseline);
BENCHMARK(quench::TagLookup_Engine);
BENCHMARK_MAIN();

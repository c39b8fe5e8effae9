// Batching a camera's draw list against the least any renderer must do per object: copy its
// matrix into the instance buffer. Pairs are named <Group>_Baseline / <Group>_Engine;
// tools/run_benchmarks.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/DrawBatcher.h"
#include "engine/render/PrimitiveMeshes.h"

namespace quench {
namespace {

// A city block: `n` objects over 24 materials and 3 meshes, in scene order (mixed).
struct Scene {
  std::vector<Material> materials = std::vector<Material>(24);
  std::vector<std::shared_ptr<const Mesh>> meshes{PrimitiveMeshes::get(PrimitiveType::Cube),
                                                  PrimitiveMeshes::get(PrimitiveType::Cylinder),
                                                  PrimitiveMeshes::get(PrimitiveType::Sphere)};
  std::vector<DrawItem> items;
  explicit Scene(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      DrawItem it;
      it.material = &materials[static_cast<size_t>(i * 7 % 24)];
      it.mesh = meshes[static_cast<size_t>(i % 3)].get();
      it.model = Matrix4::trs({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)}, Quaternion::euler(0, static_cast<float>(i), 0),
                              {1, 1 + static_cast<float>(i % 4), 1});
      it.viewDepth = static_cast<float>(i / 50);
      items.push_back(it);
    }
  }
};

void Batching_Baseline(benchmark::State& state) {
  Scene scene(state.range(0));
  std::vector<DrawInstance> instances;
  for (auto _ : state) {
    instances.clear();
    for (const DrawItem& it : scene.items) {
      DrawInstance d{};
      d.model = it.model;
      d.tint = it.tint;
      instances.push_back(d);
    }
    benchmark::DoNotOptimize(instances.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Batching_Engine(benchmark::State& state) {
  Scene scene(state.range(0));
  DrawBatcher batcher;
  for (auto _ : state) {
    batcher.clear();
    for (const DrawItem& it : scene.items) batcher.add(it);
    batcher.build();
    benchmark::DoNotOptimize(batcher.instances().data());
  }
  state.counters["batches"] = static_cast<double>(batcher.batches().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Batching_Baseline)->Arg(2000);
BENCHMARK(Batching_Engine)->Arg(2000);

}  // namespace
}  // namespace quench

BENCHMARK_MAIN();

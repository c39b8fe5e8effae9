// Ray casts and sphere overlaps through the engine against Bullet's own rayTest and contactTest
// on the same collision world. Pairs are named <Group>_Baseline / <Group>_Engine; at the end this
// program prints each pair's ratio, and how each side grows from 1,000 to 10,000 colliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace quench {
namespace {

constexpr int kRays = 10000;
constexpr float kRayLength = 60;  ///< (m)
constexpr int kSpheres = 2000;
constexpr float kSphereRadius = 2.5f;  ///< (m) a blast's reach: a few colliders each

struct Ray {
  Vector3 origin, direction;
};

// `colliders` boxes and spheres scattered over a square whose side grows with their number, so
// the density (and the share of rays that hit, about half) stays the same; rays start inside it.
struct Scene {
  World world;
  PhysicsWorld& physics;
  std::vector<Ray> rays;
  std::vector<Vector3> sphereCentres;

  explicit Scene(int colliders) : physics(world.addSystem<PhysicsWorld>()) {
    Log::setStderrEnabled(false);
    Random random(7);
    const float side = 3.0f * std::sqrt(static_cast<float>(colliders));  // 9 m² of ground each
    for (int i = 0; i < colliders; ++i) {
      GameObject& go = world.createObject("c");
      go.transform().setPosition({random.range(-side / 2, side / 2), random.range(0.0f, 10.0f),
                                  random.range(-side / 2, side / 2)});
      if (i % 3 == 0) {
        go.addComponent<SphereCollider>().radius = random.range(0.3f, 1.5f);
      } else {
        go.addComponent<BoxCollider>().size = {random.range(0.5f, 3.0f), random.range(0.5f, 3.0f),
                                               random.range(0.5f, 3.0f)};
      }
    }
    world.step(Time::kFixedDelta);  // sizes reach Bullet
    for (int i = 0; i < kRays; ++i) {
      Vector3 d{random.range(-1.0f, 1.0f), random.range(-0.3f, 0.3f), random.range(-1.0f, 1.0f)};
      if (d.sqrLength() < 1e-4f) d = Vector3::forward();
      rays.push_back({{random.range(-side / 2, side / 2), random.range(0.0f, 10.0f), random.range(-side / 2, side / 2)},
                      d.normalized()});
    }
    for (int i = 0; i < kSpheres; ++i)
      sphereCentres.push_back({random.range(-side / 2, side / 2), random.range(0.0f, 10.0f), random.range(-side / 2, side / 2)});
  }
};

// Built once per size and kept for both sides of the pair; released before main returns, while
// the engine's object registry still exists.
std::map<int, std::unique_ptr<Scene>> scenes;

Scene& sceneOf(int colliders) {
  auto& s = scenes[colliders];
  if (!s) s = std::make_unique<Scene>(colliders);
  return *s;
}

void Raycast_Baseline(benchmark::State& state) {
  Scene& scene = sceneOf(static_cast<int>(state.range(0)));
  btCollisionWorld& bullet = scene.physics.bulletWorld();
  int64_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : scene.rays) {
      const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
      const Vector3 end = r.origin + r.direction * kRayLength;
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      // The same ray algorithm the engine asks for (exact near surfaces).
      cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      bullet.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
  state.SetItemsProcessed(state.iterations() * kRays);
}

void Raycast_Engine(benchmark::State& state) {
  Scene& scene = sceneOf(static_cast<int>(state.range(0)));
  int64_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : scene.rays) {
      auto hit = scene.physics.raycast(r.origin, r.direction, kRayLength);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kRays);
  state.SetItemsProcessed(state.iterations() * kRays);
}

// What a caller of Bullet alone writes to list what a sphere overlaps: a probe object and
// contactTest, keeping each touched object once (the engine also skips triggers when asked and
// maps compound children to their colliders).
struct RawOverlaps : btCollisionWorld::ContactResultCallback {
  explicit RawOverlaps(const btCollisionObject* self) : query(self) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 1e-4f) return 0;
    const btCollisionObject* other = w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
    if (std::find(hits.begin(), hits.end(), other) == hits.end()) hits.push_back(other);
    return 0;
  }
  const btCollisionObject* query;
  std::vector<const btCollisionObject*> hits;
};

void SphereOverlap_Baseline(benchmark::State& state) {
  Scene& scene = sceneOf(static_cast<int>(state.range(0)));
  btCollisionWorld& bullet = scene.physics.bulletWorld();
  int64_t found = 0;
  for (auto _ : state) {
    for (const Vector3& c : scene.sphereCentres) {
      btSphereShape sphere(kSphereRadius);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
      RawOverlaps cb(&probe);
      bullet.contactTest(&probe, cb);
      found += static_cast<int64_t>(cb.hits.size());
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["perSphere"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kSpheres);
  state.SetItemsProcessed(state.iterations() * kSpheres);
}

void SphereOverlap_Engine(benchmark::State& state) {
  Scene& scene = sceneOf(static_cast<int>(state.range(0)));
  int64_t found = 0;
  std::vector<Collider*> hits;  // kept from query to query, as a caller asking every frame would
  for (auto _ : state) {
    for (const Vector3& c : scene.sphereCentres) {
      found += static_cast<int64_t>(scene.physics.overlapSphere(c, kSphereRadius, hits));
      benchmark::DoNotOptimize(hits.data());
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["perSphere"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kSpheres);
  state.SetItemsProcessed(state.iterations() * kSpheres);
}

// Keeps the console output and remembers each run's time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void printRatios() const {
    for (const char* group : {"Raycast", "SphereOverlap"}) {
      const std::string g = std::string("quench::") + group;
      std::printf("\n%s ratios (engine / baseline, same queries, same Bullet world):\n", group);
      for (int n : {1000, 10000}) {
        const double base = time(g + "_Baseline/" + std::to_string(n));
        const double eng = time(g + "_Engine/" + std::to_string(n));
        if (base > 0 && eng > 0) std::printf("  %5d colliders: %.3f\n", n, eng / base);
      }
      const double b1 = time(g + "_Baseline/1000"), b10 = time(g + "_Baseline/10000");
      const double e1 = time(g + "_Engine/1000"), e10 = time(g + "_Engine/10000");
      if (b1 > 0 && b10 > 0 && e1 > 0 && e10 > 0)
        std::printf("growth from 1,000 to 10,000 colliders: baseline %.2fx, engine %.2fx\n", b10 / b1, e10 / e1);
    }
  }

 private:
  double time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace quench

BENCHMARK(quench::Raycast_Baseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::Raycast_Engine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SphereOverlap_Baseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::SphereOverlap_Engine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  quench::scenes.clear();
  benchmark::Shutdown();
  return 0;
}

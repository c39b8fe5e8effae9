// Ray casts and sphere overlaps through the engine against Bullet's own rayTest and contactTest
// on the same collision world, and the fixed step of a crowd of walking robots against Bullet
// stepping the same bodies by itself. Pairs are named <Group>_Baseline / <Group>_Engine; at the
// end this program prints each pair's ratio, and how each side grows with the size.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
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

// ---------------------------------------------------------------- a crowd of robots

// The mission's enemy robot as physics sees it: a kinematic body of three solid boxes (hull,
// chassis and a turret that turns) and a trigger box around it all on the body's object.
struct RobotBox {
  Vector3 centre, size;
};
constexpr RobotBox kRobotTrigger{{0, 1.3f, 0}, {1.5f, 2.6f, 1.2f}};
constexpr RobotBox kRobotParts[] = {{{0, 1.45f, 0}, {1.25f, 0.85f, 0.9f}},  // hull
                                    {{0, 0.55f, 0}, {1.1f, 0.6f, 1.2f}},    // chassis
                                    {{0, 2.1f, 0}, {0.9f, 0.4f, 1.1f}}};    // turret
constexpr int kTurret = 2;
constexpr int kCrowdSteps = 50;  ///< one iteration: a second of walking

// Where robot `i` of the crowd is at step `t`: rows of 50, 1.6 m apart across and 1.4 m deep, so
// that each trigger overlaps its neighbours' triggers and bodies, walking on at 2.2 m/s with a
// sway that keeps their places in the crowd changing, each turret turning its own way. A crowd
// that stands (firing, say) keeps its first places and only turns its turrets.
struct CrowdPose {
  Vector3 position;
  float heading, turret;  ///< (degrees) of the body, of the turret on it
};
CrowdPose crowdPose(int i, int t, bool walking) {
  const float turretTime = static_cast<float>(t) * Time::kFixedDelta;
  const float time = walking ? turretTime : 0.0f;
  const float phase = static_cast<float>(i) * 0.7f;
  const float sway = 0.4f * std::sin(1.5f * time + phase);
  return {{1.6f * static_cast<float>(i % 50) + sway, 0, 1.4f * static_cast<float>(i / 50) + 2.2f * time},
          10 * std::sin(time + phase), 40 * turretTime + phase * 30};
}

// Hears the trigger's stays, as the robots' behaviours do.
class CrowdListener : public Behaviour {
 public:
  int64_t* stays = nullptr;
  void onTriggerStay(Collider&) override { ++*stays; }
};

struct EngineCrowd {
  World world;
  PhysicsWorld& physics;
  std::vector<GameObject*> robots;
  std::vector<Transform*> turrets;
  int64_t stays = 0;
  int t = 0;
  bool walking;

  EngineCrowd(int n, bool walks) : physics(world.addSystem<PhysicsWorld>()), walking(walks) {
    Log::setStderrEnabled(false);
    for (int i = 0; i < n; ++i) {
      GameObject& root = world.createObject("robot");
      auto& rb = root.addComponent<Rigidbody>();
      rb.isKinematic = true;
      rb.useGravity = false;
      auto& trigger = root.addComponent<BoxCollider>();
      trigger.isTrigger = true;
      trigger.center = kRobotTrigger.centre;
      trigger.size = kRobotTrigger.size;
      root.addComponent<CrowdListener>().stays = &stays;
      for (const RobotBox& part : kRobotParts) {
        GameObject& go = world.createObject("part");
        go.transform().setParent(&root.transform(), false);
        go.transform().setLocalPosition(part.centre);
        go.addComponent<BoxCollider>().size = part.size;
        if (&part == &kRobotParts[kTurret]) turrets.push_back(&go.transform());
      }
      robots.push_back(&root);
    }
    step();
  }
  static int64_t heard(const EngineCrowd& c) { return c.stays; }
  void step() {
    for (size_t i = 0; i < robots.size(); ++i) {
      const CrowdPose p = crowdPose(static_cast<int>(i), t, walking);
      robots[i]->transform().setPositionAndRotation(p.position, Quaternion::euler(0, p.heading, 0));
      turrets[i]->setLocalRotation(Quaternion::euler(0, p.turret, 0));
    }
    world.step(Time::kFixedDelta);
    ++t;
  }
};

// The same crowd in Bullet alone, as a user of Bullet by itself would track the triggers: each
// trigger an object without contact response, its overlaps read from the contact manifolds.
struct BulletCrowd {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape triggerShape{btVector3(kRobotTrigger.size.x, kRobotTrigger.size.y, kRobotTrigger.size.z) * 0.5f};
  std::vector<std::unique_ptr<btBoxShape>> partShapes;
  struct Robot {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionObject> trigger;
  };
  std::vector<Robot> robots;
  int64_t overlaps = 0;
  int t = 0;
  bool walking;

  static btTransform poseOf(Vector3 p, float degrees) {
    const Quaternion q = Quaternion::euler(0, degrees, 0);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
  }

  BulletCrowd(int n, bool walks) : walking(walks) {
    for (const RobotBox& part : kRobotParts)
      partShapes.push_back(std::make_unique<btBoxShape>(btVector3(part.size.x, part.size.y, part.size.z) * 0.5f));
    for (int i = 0; i < n; ++i) {
      Robot r;
      r.compound = std::make_unique<btCompoundShape>(false, 3);
      for (size_t k = 0; k < partShapes.size(); ++k)
        r.compound->addChildShape(poseOf(kRobotParts[k].centre, 0), partShapes[k].get());
      r.motion = std::make_unique<btDefaultMotionState>();
      r.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, r.motion.get(), r.compound.get()));
      r.body->setCollisionFlags(r.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      r.body->setActivationState(DISABLE_DEACTIVATION);
      // What meets what as in the engine: triggers meet everything, bodies each other not.
      world.addRigidBody(r.body.get(), btBroadphaseProxy::KinematicFilter,
                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter ^ btBroadphaseProxy::StaticFilter);
      r.trigger = std::make_unique<btCollisionObject>();
      r.trigger->setCollisionShape(&triggerShape);
      r.trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      r.trigger->setActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(r.trigger.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
      robots.push_back(std::move(r));
    }
    step();
  }
  ~BulletCrowd() {
    for (Robot& r : robots) {
      world.removeCollisionObject(r.trigger.get());
      world.removeRigidBody(r.body.get());
    }
  }
  static int64_t heard(const BulletCrowd& c) { return c.overlaps; }
  void step() {
    for (size_t i = 0; i < robots.size(); ++i) {
      const CrowdPose p = crowdPose(static_cast<int>(i), t, walking);
      Robot& r = robots[i];
      const btTransform pose = poseOf(p.position, p.heading);
      r.motion->setWorldTransform(pose);
      r.compound->updateChildTransform(kTurret, poseOf(kRobotParts[kTurret].centre, p.turret));
      r.trigger->setWorldTransform(pose * poseOf(kRobotTrigger.centre, 0));
    }
    world.stepSimulation(Time::kFixedDelta, 0);
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      for (int c = 0; c < manifold->getNumContacts(); ++c)
        if (manifold->getContactPoint(c).getDistance() <= 0) {
          ++overlaps;
          break;
        }
    }
    ++t;
  }
};

template <class Crowd>
void runCrowd(benchmark::State& state, bool walking, const char* heard) {
  Crowd crowd(static_cast<int>(state.range(0)), walking);
  for (auto _ : state)
    for (int i = 0; i < kCrowdSteps; ++i) crowd.step();
  state.counters[heard] = static_cast<double>(Crowd::heard(crowd)) / crowd.t;
  state.SetItemsProcessed(state.iterations() * kCrowdSteps);
}

void CrowdStep_Baseline(benchmark::State& state) { runCrowd<BulletCrowd>(state, true, "overlapsPerStep"); }
void CrowdStep_Engine(benchmark::State& state) { runCrowd<EngineCrowd>(state, true, "staysPerStep"); }
void CrowdStand_Baseline(benchmark::State& state) { runCrowd<BulletCrowd>(state, false, "overlapsPerStep"); }
void CrowdStand_Engine(benchmark::State& state) { runCrowd<EngineCrowd>(state, false, "staysPerStep"); }

// Where spreading a step's trigger tests over the worker pool starts to pay: small walking crowds
// stepped with every test on the stepping thread (the baseline) and with every batch of tests,
// however small, spread over the pool.
void runSpreadCrowd(benchmark::State& state, WorkerPool* pool) {
  EngineCrowd crowd(static_cast<int>(state.range(0)), true);
  crowd.physics.setTriggerTestPool(pool, 1);
  int64_t tests = 0;
  for (auto _ : state)
    for (int i = 0; i < kCrowdSteps; ++i) {
      crowd.step();
      tests += static_cast<int64_t>(crowd.physics.triggerTestsLastStep());
    }
  state.counters["testsPerStep"] = static_cast<double>(tests) / static_cast<double>(state.iterations() * kCrowdSteps);
  state.counters["workers"] = pool ? static_cast<double>(pool->workerCount()) : 0;
  state.SetItemsProcessed(state.iterations() * kCrowdSteps);
}
void CrowdSpread_Baseline(benchmark::State& state) { runSpreadCrowd(state, nullptr); }
void CrowdSpread_Engine(benchmark::State& state) { runSpreadCrowd(state, &WorkerPool::shared()); }

// Keeps the console output and remembers each run's time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void printRatios() const {
    struct Group {
      const char* name;
      const char* what;
      const char* of;
      int small, large;
    };
    for (const Group& gr : {Group{"Raycast", "same queries, same Bullet world", "colliders", 1000, 10000},
                            Group{"SphereOverlap", "same queries, same Bullet world", "colliders", 1000, 10000},
                            Group{"CrowdStep", "the same walking robots, stepped", "robots", 100, 1000},
                            Group{"CrowdStand", "the same robots standing, turrets turning", "robots", 100, 1000}}) {
      const std::string g = std::string("quench::") + gr.name;
      std::printf("\n%s ratios (engine / baseline, %s):\n", gr.name, gr.what);
      for (int n : {gr.small, gr.large}) {
        const double base = time(g + "_Baseline/" + std::to_string(n));
        const double eng = time(g + "_Engine/" + std::to_string(n));
        if (base > 0 && eng > 0) std::printf("  %5d %s: %.3f\n", n, gr.of, eng / base);
      }
      const double b1 = time(g + "_Baseline/" + std::to_string(gr.small)), b10 = time(g + "_Baseline/" + std::to_string(gr.large));
      const double e1 = time(g + "_Engine/" + std::to_string(gr.small)), e10 = time(g + "_Engine/" + std::to_string(gr.large));
      if (b1 > 0 && b10 > 0 && e1 > 0 && e10 > 0)
        std::printf("growth from %d to %d %s: baseline %.2fx, engine %.2fx\n", gr.small, gr.large, gr.of, b10 / b1, e10 / e1);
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
BENCHMARK(quench::CrowdStep_Baseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::CrowdStep_Engine)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::CrowdStand_Baseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::CrowdStand_Engine)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::CrowdSpread_Baseline)->Arg(20)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(quench::CrowdSpread_Engine)->Arg(20)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5);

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

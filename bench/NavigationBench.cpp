// A crowd of agents crossing a field of pillars: stepped through the engine (NavigationSystem,
// NavMeshAgent components, a patrol behaviour, the whole frame) against dtCrowd::update driven
// by hand on the same navigation mesh with the same agents and the same patrol rule.
// The same crowd chasing a point that runs round the pillars, against Detour asked for a new
// path whenever the point has moved.
// And an obstacle switched on and off inside a large level (a fire's wreck, a door): the
// system's update after each switch against baking the level whole, which it used to do.
// And that level baked whole (what a mission's start does): its tiles built one after the other
// against side by side, as the game bakes.
// Pairs are named <Group>_Baseline / <Group>_Engine; the ratio is printed after the run.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

namespace quench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTurnAround = 0.5f;  ///< (m) from its target an agent heads for the other end

void addBox(World& world, Vector3 position, Vector3 size, bool walkable) {
  GameObject& go = world.createObject("Box");
  go.transform().setPosition(position);
  go.addComponent<BoxCollider>().size = size;
  go.addComponent<NavMeshSurface>().walkable = walkable;
}

// A 60 m floor with a 6 by 6 grid of pillars in its middle.
void buildField(World& world) {
  addBox(world, {0, -0.5f, 0}, {60, 1, 60}, true);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      addBox(world, {-12.5f + 5.0f * static_cast<float>(i), 1, -12.5f + 5.0f * static_cast<float>(j)}, {1.5f, 2, 1.5f},
             false);
}

// Agent i starts on the west side and patrols to its mirror point on the east side and back.
Vector3 startOf(int i) {
  return {-25.0f + static_cast<float>(i % 5) * 1.5f, 0, -24.0f + static_cast<float>(i / 5) * 2.5f};
}
Vector3 endOf(int i) {
  Vector3 s = startOf(i);
  return {-s.x, 0, -s.z};
}

class Patrol : public Behaviour {
 public:
  NavMeshAgent* agent = nullptr;
  Vector3 a, b;
  bool towardsB = true;
  void update() override {
    if (!agent->pathPending() && agent->remainingDistance() <= kTurnAround) towardsB = !towardsB;
    agent->setDestination(towardsB ? b : a);  // every frame, as game code tends to
  }
};

// Heads for a point that moves (the player, for a robot), asking for it every frame.
class Chase : public Behaviour {
 public:
  NavMeshAgent* agent = nullptr;
  const Vector3* target = nullptr;
  void update() override { agent->setDestination(*target); }
};

// Where the chased point is at time t: round the pillars at a run.
Vector3 chasedAt(double t) {
  constexpr double kRadius = 18, kSpeed = 2.5;
  const double a = t * kSpeed / kRadius;
  return {static_cast<float>(kRadius * std::cos(a)), 0, static_cast<float>(kRadius * std::sin(a))};
}

// The pillar field with `agents` agents on its west side, patrolling, or chasing `chased`.
struct EngineScene {
  World world;
  NavigationSystem* nav;
  explicit EngineScene(int agents, const Vector3* chased = nullptr) {
    Log::setStderrEnabled(false);  // colliders complain that there is no physics here
    nav = &world.addSystem<NavigationSystem>();
    buildField(world);
    nav->bake(world);
    for (int i = 0; i < agents; ++i) {
      GameObject& go = world.createObject("Agent");
      go.transform().setPosition(startOf(i));
      auto& agent = go.addComponent<NavMeshAgent>();
      if (chased) {
        auto& chase = go.addComponent<Chase>();
        chase.agent = &agent;
        chase.target = chased;
      } else {
        auto& patrol = go.addComponent<Patrol>();
        patrol.agent = &agent;
        patrol.a = startOf(i);
        patrol.b = endOf(i);
      }
    }
  }
  int moving() {
    int count = 0;
    for (NavMeshAgent* a : world.findComponents<NavMeshAgent>())
      if (a->velocity().sqrLength() > 0.25f) ++count;
    return count;
  }
};

// dtCrowd driven by hand on the engine scene's mesh, its agents of NavMeshAgent's default size,
// speed and avoidance, looking as far round them as Detour's own sample does.
struct HandCrowd {
  EngineScene scene{0};  // only for its baked mesh
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd{dtAllocCrowd(), dtFreeCrowd};
  explicit HandCrowd(int n) {
    crowd->init(n, 0.5f, scene.nav->navMesh());
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(2, &p);  // what avoidanceQuality 3 picks
    for (int i = 0; i < n; ++i) {
      dtCrowdAgentParams ap{};
      ap.radius = 0.5f;
      ap.height = 2;
      ap.maxAcceleration = 8;
      ap.maxSpeed = 3.5f;
      ap.collisionQueryRange = 6;
      ap.pathOptimizationRange = 15;
      ap.separationWeight = 2;
      ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
      ap.obstacleAvoidanceType = 2;
      Vector3 s = startOf(i);
      crowd->addAgent(&s.x, &ap);
    }
  }
  void target(int idx, Vector3 at) {
    const float ext[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&at.x, ext, crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(idx, ref, nearest);
  }
  int moving(int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const float* v = crowd->getAgent(i)->vel;
      if (v[0] * v[0] + v[2] * v[2] > 0.25f) ++count;
    }
    return count;
  }
};

void CrowdUpdate_Baseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HandCrowd hand(n);
  dtCrowd* crowd = hand.crowd.get();
  for (int i = 0; i < n; ++i) hand.target(i, endOf(i));
  std::vector<bool> towardsB(static_cast<size_t>(n), true);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      Vector3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
      Vector3 goal = towardsB[static_cast<size_t>(i)] ? endOf(i) : startOf(i);
      if (Vector3::distance({pos.x, 0, pos.z}, {goal.x, 0, goal.z}) <= kTurnAround) {
        towardsB[static_cast<size_t>(i)] = !towardsB[static_cast<size_t>(i)];
        hand.target(i, towardsB[static_cast<size_t>(i)] ? endOf(i) : startOf(i));
      }
    }
    crowd->update(kDt, nullptr);
    benchmark::DoNotOptimize(crowd->getAgent(0)->npos[0]);
  }
  state.counters["moving"] = hand.moving(n);  // both figures should show a crowd at work
  state.SetItemsProcessed(state.iterations() * n);
}

void CrowdUpdate_Engine(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.step(kDt);
  state.counters["moving"] = scene.moving();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A crowd after a moving point: asking Detour for a new path each time the point has moved 10 cm
// (what a game did before the agent followed moving destinations) against the engine's agents.
constexpr float kReaskDistance = 0.1f;

void CrowdChase_Baseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  HandCrowd hand(n);
  double t = 0;
  Vector3 chased = chasedAt(t);
  std::vector<Vector3> asked(static_cast<size_t>(n), chased);
  for (int i = 0; i < n; ++i) hand.target(i, chased);
  for (auto _ : state) {
    t += kDt;
    chased = chasedAt(t);
    for (int i = 0; i < n; ++i)
      if (Vector3::distance(asked[static_cast<size_t>(i)], chased) > kReaskDistance) {
        asked[static_cast<size_t>(i)] = chased;
        hand.target(i, chased);
      }
    hand.crowd->update(kDt, nullptr);
    benchmark::DoNotOptimize(hand.crowd->getAgent(0)->npos[0]);
  }
  state.counters["moving"] = hand.moving(n);
  state.SetItemsProcessed(state.iterations() * n);
}

void CrowdChase_Engine(benchmark::State& state) {
  double t = 0;
  Vector3 chased = chasedAt(t);
  EngineScene scene(static_cast<int>(state.range(0)), &chased);
  for (auto _ : state) {
    t += kDt;
    chased = chasedAt(t);
    scene.world.step(kDt);
  }
  state.counters["moving"] = scene.moving();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A 180 m district in the pillar field's style: the floor, a 12 by 12 grid of pillars and
// one crate that comes and goes among them.
struct District {
  World world;
  NavigationSystem* nav;
  GameObject* crate;
  District() {
    Log::setStderrEnabled(false);
    nav = &world.addSystem<NavigationSystem>();
    addBox(world, {0, -0.5f, 0}, {180, 1, 180}, true);
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j)
        addBox(world, {-66.0f + 12.0f * static_cast<float>(i), 1, -66.0f + 12.0f * static_cast<float>(j)},
               {1.5f, 2, 1.5f}, false);
    addBox(world, {6, 1, 6}, {3, 2, 3}, false);
    crate = &world.findComponents<NavMeshSurface>().back()->gameObject();
    nav->bake(world);
  }
};

void ObstacleSwitch_Baseline(benchmark::State& state) {
  District d;
  for (auto _ : state) {
    d.crate->setActive(!d.crate->activeSelf());
    d.nav->bake(d.world);
  }
  state.counters["tiles"] = d.nav->tileCount();
}

void ObstacleSwitch_Engine(benchmark::State& state) {
  District d;
  for (auto _ : state) {
    d.crate->setActive(!d.crate->activeSelf());
    d.world.step(kDt);
  }
  state.counters["tiles"] = d.nav->tileCount();
  state.counters["wholeBakes"] = d.nav->bakeCount();  // 1: the first
}

void bakeDistrict(benchmark::State& state, int threads) {
  District d;
  const NavMeshGeometry geometry = NavigationSystem::collectGeometry(d.world);
  const NavMeshBuildSettings settings;  // the district sets none
  int tiles = 0;
  for (auto _ : state) {
    NavMeshBuilder::Result r = NavMeshBuilder::build(geometry, settings, threads);
    tiles = r.tiles;
    benchmark::DoNotOptimize(r.mesh.get());
  }
  state.counters["tiles"] = tiles;
}

void WholeBake_Baseline(benchmark::State& state) { bakeDistrict(state, 1); }
void WholeBake_Engine(benchmark::State& state) { bakeDistrict(state, 0); }

// Prints the usual table, then each engine figure over its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        perIteration_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, engine] : perIteration_) {
      const size_t at = name.find("_Engine");
      if (at == std::string::npos) continue;
      std::string baseline = name;
      baseline.replace(at, 7, "_Baseline");
      auto it = perIteration_.find(baseline);
      if (it == perIteration_.end() || it->second <= 0) continue;
      std::printf("%s: engine / baseline = %.2f\n", name.c_str(), engine / it->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace
}  // namespace quench

BENCHMARK(quench::CrowdUpdate_Baseline)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(quench::CrowdUpdate_Engine)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(quench::CrowdChase_Baseline)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(quench::CrowdChase_Engine)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(quench::ObstacleSwitch_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(quench::ObstacleSwitch_Engine)->Unit(benchmark::kMillisecond);
// Wall time: the side-by-side bake's work is spread over threads the process's CPU time counts.
BENCHMARK(quench::WholeBake_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(quench::WholeBake_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// One frame of the mission scene with 100 (and 1,000) enemy robots coming for the player: each walks over
// the navigation mesh (Robot_Move and its agent), swings its legs (animator), turns its turret
// (Robot_RotateTop) and fires its two guns (Robot_Gun) at a player who keeps moving, so the
// robots never settle. The baseline is the same scene, same robots, with those behaviours
// switched off: what the robots' fighting costs on top of simply being there.
// MissionFrame_Engine also reports its share of a 60 Hz frame budget ("budget"), and the
// MissionBudget pair sets the fighting frame against the 16.7 ms of that frame itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameSetup.h"
#include "game/enemies/Robot_Gun.h"
#include "game/enemies/Robot_Move.h"
#include "game/enemies/Robot_RotateTop.h"
#include "game/mission/UIScript.h"
#include "game/state/GameConstants.h"
#include "packages/character/Health.h"

namespace quench::game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Mission {
  World world;
  GameObject* player = nullptr;
  double t = 0;

  Mission(bool fighting, int robots) {
    Log::setStderrEnabled(false);
    GameConstants::resetForNewRun();
    GameConstants::currentLevel = 1;
    installEngineSystems(world, false);
    auto assets = std::make_shared<AssetDatabase>();
    auto& loader = world.addSystem<SceneLoader>(world, assets);
    loader.installBuildList();
    world.scenes().loadNow(*world.scenes().indexOf("GamePlay"));
    world.step(kDt);
    UIScript::instanse->BtnOk();
    player = world.findWithTag("Player");
    // The player must outlive the benchmark: a death would end the mission and stop time.
    auto* health = player->getComponent<character::Health>();
    health->maxHealth = health->health = 1e9f;

    auto robot = assets->load<Prefab>("templates/EnemyRobot.json");
    for (int i = 0; i < robots; ++i) {
      // The first hundred fill the square; more stand in rows on the open ground beyond the
      // buildings (50 to a row, 2.2 m apart), and come down the street from there.
      const int j = i - 100;
      const Vector3 at = i < 100 ? Vector3{-11.7f + 2.6f * static_cast<float>(i % 10), 0, 25 + 5.0f * static_cast<float>(i / 10)}
                                 : Vector3{-53.9f + 2.2f * static_cast<float>(j % 50), 0, 88 + 1.6f * static_cast<float>(j / 50)};
      instantiateTemplate(world, *robot, at, Quaternion::euler(0, 180, 0));
    }
    // Level 1's own robot as well.
    if (!fighting) {
      for (auto* b : world.findComponents<Robot_Move>()) b->setEnabled(false);
      for (auto* b : world.findComponents<Robot_RotateTop>()) b->setEnabled(false);
      for (auto* b : world.findComponents<Robot_Gun>()) b->setEnabled(false);
    }
    for (int i = 0; i < 120; ++i) frame();  // under way: walking, aiming, firing
  }

  // The player circles the square at a run, so the robots keep walking after it.
  void frame() {
    t += kDt;
    const double a = t * 0.25;
    player->transform().setPosition({static_cast<float>(9 * std::cos(a)), 0.05f, static_cast<float>(20 + 9 * std::sin(a))});
    world.step(kDt);
  }

  int walking() const {
    int n = 0;
    for (Robot_Move* m : world.findComponents<Robot_Move>())
      if (auto* anim = m->gameObject().getComponent<Animator>(); anim && anim->getBool("CanWalk")) ++n;
    return n;
  }
};

// `manualTime`: each iteration reports its own frame's time, as the budget's other side does, so
// the two sides of the MissionBudget pair carry the same decorations and pair up in the report.
void run(benchmark::State& state, bool fighting, bool manualTime = false) {
  const int robots = static_cast<int>(state.range(0));
  Mission m(fighting, robots);
  int shots = 0;
  auto id = Robot_Gun::onBulletHitPlayer.add([&](const character::DamageData&, bool) { ++shots; });
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    m.frame();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += took;
    if (manualTime) state.SetIterationTime(took);
  }
  Robot_Gun::onBulletHitPlayer.remove(id);
  const double perFrame = seconds / static_cast<double>(state.iterations());
  state.counters["budget"] = perFrame / (1.0 / 60.0);  // share of a 60 Hz frame
  state.counters["walking"] = m.walking();
  state.counters["shots_per_s"] = static_cast<double>(shots) / (static_cast<double>(state.iterations()) * kDt);
  state.SetItemsProcessed(state.iterations() * robots);
}

void MissionFrame_Baseline(benchmark::State& state) { run(state, false); }
void MissionFrame_Engine(benchmark::State& state) { run(state, true); }
// The whole of a 60 Hz frame, as manual time, beside the fighting frame: the ratio is the share
// of the frame the simulation takes.
void MissionBudget_Baseline(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}
void MissionBudget_Engine(benchmark::State& state) { run(state, true, true); }

// A fixed number of frames rather than a minimum time, for two reasons. The robots close in as
// frames go by, so runs must cover the same stretch of the mission to be compared. And a cheap
// row given 3 s ran past the level's countdown (about 7,800 frames): once the mission is over its
// frames cost next to nothing, and the standing robots' row came out at a sixth of their cost.
// Both counts stay well inside the countdown, warm-up included.
constexpr int kFrames100 = 3000, kFrames1000 = 300;

}  // namespace
}  // namespace quench::game

BENCHMARK(quench::game::MissionFrame_Baseline)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames100);
BENCHMARK(quench::game::MissionFrame_Engine)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames100);
BENCHMARK(quench::game::MissionBudget_Baseline)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames100);
BENCHMARK(quench::game::MissionBudget_Engine)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames100);
BENCHMARK(quench::game::MissionBudget_Baseline)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames1000);
BENCHMARK(quench::game::MissionBudget_Engine)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(quench::game::kFrames1000);
BENCHMARK_MAIN();

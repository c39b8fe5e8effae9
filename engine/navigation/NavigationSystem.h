#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace quench {

class NavMeshAgent;

// The world's navigation: the baked mesh and the crowd that moves every NavMeshAgent. Add it
// with world.addSystem<NavigationSystem>() before building the scene. It bakes when a scene has
// loaded (if the scene marks anything with a NavMeshSurface), whenever bake() is called, and
// when a surface switched on or off changed what there is to bake; each frame, after the late
// updates, it steps the crowd by the frame delta. In windowed play the bakes a scene's load and
// a level's new ground call for run on a worker (setBackgroundBakes).
class NavigationSystem : public Subsystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // Bakes from the marked static colliders, with the first NavMeshBakeSettings in the world or
  // the defaults. Agents are placed again on the new mesh. False, with an error line saying
  // why, when no mesh could be made (the old one is dropped).
  bool bake(World& world);
  bool bake(World& world, const NavMeshBuildSettings& settings);
  // Drops the mesh (and a background bake under way); agents leave the crowd until the next bake.
  void clear();

  // A whole bake (a scene's load, a level whose ground reaches past the mesh) stalls its frame
  // for a tenth of a second or more. With background bakes on (windowed play) it runs on a
  // worker while frames go on: agents on the mesh there is keep walking on it (after a scene
  // load there is none), agents that come on meanwhile wait, and the new mesh is taken in at the
  // start of the first late step that finds it ready, every agent placed on it again. Off (the
  // default; scripted and headless runs) the bake happens in the frame that needs it, so a run
  // comes out the same on every machine. bake() and the rebuild of a few tiles are always at once.
  void setBackgroundBakes(bool on) { backgroundBakes_ = on; }
  bool backgroundBakes() const { return backgroundBakes_; }
  // A background bake is under way or ready and not yet taken in.
  bool isBaking() const { return pending_.valid(); }
  // Blocks until the background bake under way is ready (tests, tools); the next late step takes
  // it in.
  void waitForBake() const;
  // Asks for a bake at the end of this frame's late step: a marked surface was switched on or
  // off after the scene loaded (a mission's level coming into play brings its streets). The
  // marked colliders are gathered again then and compared with what the mesh was made of:
  // - the same (a surface whose colliders all ride a body: a robot, a ragdoll, a key): nothing
  //   is baked, and agents keep their paths;
  // - a change inside the mesh's bounds (a fire's wreck, a loaded environment): only the tiles
  //   round it are baked again;
  // - new bounds or other bake settings: the whole mesh is baked again.
  // Baking a district whole stalls the frame and throws every agent's path away.
  void requestBake() { bakeRequested_ = true; }
  bool isBakeRequested() const { return bakeRequested_; }
  bool hasNavMesh() const { return mesh_ != nullptr; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }
  // Meshes baked whole so far, and tiles baked again in place, for the inspector and tests.
  int bakeCount() const { return bakes_; }
  int tilesRebuilt() const { return tilesRebuilt_; }
  // The triangles the last bake was made from, for the inspector and tests.
  static NavMeshGeometry collectGeometry(World& world);

  // The mesh point nearest `point` within `maxDistance` metres on each axis.
  std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
  // Corners of the shortest path from `from` to `to` (both snapped to the mesh), start and end
  // included; empty when either end is off the mesh. A target that cannot be reached gives the
  // path to the nearest point that can.
  std::vector<Vector3> calculatePath(Vector3 from, Vector3 to) const;

  size_t agentCount() const { return agents_.size(); }
  // For benchmarks and adapters over Detour, to read: the mesh changes only through bakes and the
  // crowd's filters stay as the system made them, which lets it keep answers about the mesh (see
  // nearestToTarget).
  dtNavMesh* navMesh() const { return mesh_.get(); }
  dtCrowd* crowd() const { return crowd_.get(); }

  void lateStep(World& world, float dt) override;
  void sceneLoaded(World& world) override;
  // The mesh's size and how many bakes made it, for state dumps.
  const char* dumpName() const override { return "Navigation"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  bool bakeRequested_ = false;
  friend class NavMeshAgent;
  struct CrowdDeleter { void operator()(dtCrowd* c) const; };
  struct QueryDeleter { void operator()(dtNavMeshQuery* q) const; };

  // Gathers the marked colliders and bakes, with the first NavMeshBakeSettings in the world,
  // unless the mesh was made from the same.
  void rebakeIfChanged(World& world);
  bool bakeFrom(NavMeshGeometry geometry, const NavMeshBuildSettings& settings);
  // bakeFrom, or with background bakes on, the same bake started on a worker; `keepMesh` lets
  // agents walk the old mesh meanwhile.
  void bakeWhole(NavMeshGeometry geometry, const NavMeshBuildSettings& settings, bool keepMesh);
  struct BakeOutcome {
    NavMeshBuilder::Result result;
    NavMeshGeometry geometry;
    NavMeshBuildSettings settings;
  };
  // Makes the baked mesh the one agents walk on; false (with the error logged) if there is none.
  bool adopt(BakeOutcome outcome);
  // Takes in a background bake that is ready.
  void landBake();
  // Waits for a background bake under way and throws it away: what it was baked from is gone.
  void dropPendingBake();
  void dropMesh();
  static NavMeshBuildSettings settingsIn(World& world);

  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);
  // Puts `a` in the crowd at the mesh point nearest `position`; false if none is near.
  bool place(NavMeshAgent& a, Vector3 position);
  void leaveCrowd(NavMeshAgent& a);
  void rebuildCrowd(int capacity);
  void pushParameters(NavMeshAgent& a);
  bool requestTarget(NavMeshAgent& a);
  // Stretches the path of `a` to its moved destination, or leaves that to when the path being
  // planned arrives; false when it has to be planned again.
  bool followTarget(NavMeshAgent& a);
  bool warp(NavMeshAgent& a, Vector3 position);
  void afterUpdate(NavMeshAgent& a, float dt);
  // The polygon (0 for none) and point of the mesh nearest a destination, searched within the
  // target extents with `filter`. Agents chasing one target (robots after the player) ask about
  // the same point one after another, so the last answer is kept until the point, the filter,
  // the mesh or the crowd changes.
  std::uint64_t nearestToTarget(Vector3 point, const dtQueryFilter* filter, float nearest[3]);
  void forgetNearestToTarget() { nearestKept_ = false; }

  bool nearestKept_ = false;
  Vector3 nearestAskedFor_{};
  const dtQueryFilter* nearestFilter_ = nullptr;
  std::uint64_t nearestRef_ = 0;
  Vector3 nearestPoint_{};

  NavMeshBuildSettings settings_;
  NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int crowdCapacity_ = 0;
  bool growing_ = false;
  int tiles_ = 0, polygons_ = 0;
  int bakes_ = 0;
  int tilesRebuilt_ = 0;
  NavMeshGeometry bakedFrom_;  ///< what the mesh was made of
  bool backgroundBakes_ = false;
  std::future<BakeOutcome> pending_;  ///< the background bake under way
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace quench

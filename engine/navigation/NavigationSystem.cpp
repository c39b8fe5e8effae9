#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBakeSettings.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace quench {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kFirstCrowdCapacity = 64;
constexpr float kArriveTolerance = 0.02f;  ///< (m) past the stopping distance that counts as there
constexpr float kTurnMinSpeed = 0.05f;     ///< (m/s) slower than this the agent keeps its heading
// (m) half size of the box searched for the mesh under a target.
constexpr float kTargetExtents[3] = {2.0f, 4.0f, 2.0f};
// How far around itself an agent looks for other agents and for walls to steer clear of, in
// agent radii (4.8 m for a robot). Detour's own sample uses twelve; six keep every agent within
// a few strides in view, and the search over a quarter of the area was a large part of a
// crowd's update.
constexpr float kCollisionQueryRadii = 6;
// How far ahead along its path an agent looks for a straighter way, in agent radii.
constexpr float kPathOptimizationRadii = 30;
// A destination that moved less than this share of the agent's distance from the point its path
// was planned to (and at least kFollowMin metres) is reached by stretching the path over the mesh
// to it; farther, the path is planned again. Stretching never crosses a wall, but it may keep a
// detour a new plan would not take: at a quarter of the distance the agent's heading barely
// changes, and the plan is made again, from nearer, well before it gets there.
constexpr float kFollowShare = 0.25f;
constexpr float kFollowMin = 1.0f;
// (m) how close the stretched path's end must come to the new destination to count as there.
constexpr float kFollowSlack = 0.01f;

// What a crowd agent takes from its NavMeshAgent besides speed: size, acceleration, how far it
// looks and how it avoids others. Shared by placing an agent and pushing its changes.
void takeShape(const NavMeshAgent& a, dtCrowdAgentParams& params) {
  params.radius = a.radius;
  params.height = a.height;
  params.maxAcceleration = a.acceleration;
  params.collisionQueryRange = a.radius * kCollisionQueryRadii;
  params.pathOptimizationRange = a.radius * kPathOptimizationRadii;
  params.updateFlags = static_cast<unsigned char>(a.avoidanceQuality > 0 ? (params.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE)
                                                                         : (params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE));
  params.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a.avoidanceQuality, 1, 4) - 1);
}

const float* xyz(const Vector3& v) { return &v.x; }
Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// The nearest enabled NavMeshSurface at or above `go`.
NavMeshSurface* markerOf(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (NavMeshSurface* s : t->gameObject().getComponents<NavMeshSurface>())
      if (s->enabled()) return s;
  return nullptr;
}

bool movesWithABody(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (Rigidbody* b : t->gameObject().getComponents<Rigidbody>())
      if (b->enabled()) return true;
  return false;
}

}  // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

// ---------------------------------------------------------------- baking

NavMeshGeometry NavigationSystem::collectGeometry(World& world) {
  NavMeshGeometry geometry;
  for (Collider* c : world.findComponents<Collider>()) {
    if (!c->enabled() || c->isTrigger) continue;
    const NavMeshSurface* marker = markerOf(c->gameObject());
    if (!marker || movesWithABody(c->gameObject())) continue;
    const bool walkable = marker->walkable;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      geometry.addBox(box->transform(), box->center, box->size, walkable);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      Vector3 a, b;
      capsule->capCentres(a, b);
      geometry.addCapsule(a, b, capsule->shapeDims().radius, walkable);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      const Vector3 centre = sphere->worldCenter();
      geometry.addCapsule(centre, centre, sphere->shapeDims().radius, walkable);
    }
  }
  return geometry;
}

NavMeshBuildSettings NavigationSystem::settingsIn(World& world) {
  auto found = world.findComponents<NavMeshBakeSettings>();
  return found.empty() ? NavMeshBuildSettings{} : found.front()->settings();
}

bool NavigationSystem::bake(World& world) { return bake(world, settingsIn(world)); }

bool NavigationSystem::bake(World& world, const NavMeshBuildSettings& settings) {
  return bakeFrom(collectGeometry(world), settings);
}

bool NavigationSystem::bakeFrom(NavMeshGeometry geometry, const NavMeshBuildSettings& settings) {
  dropPendingBake();  // this bake supersedes it
  bakeRequested_ = false;
  NavMeshBuilder::Result r = NavMeshBuilder::build(geometry, settings);
  return adopt({std::move(r), std::move(geometry), settings});
}

void NavigationSystem::bakeWhole(NavMeshGeometry geometry, const NavMeshBuildSettings& settings, bool keepMesh) {
  if (!backgroundBakes_) {
    bakeFrom(std::move(geometry), settings);
    return;
  }
  dropPendingBake();
  bakeRequested_ = false;
  if (!keepMesh) dropMesh();
  // Shared with the worker until it is done, so that it is still here if no worker can start.
  auto source = std::make_shared<NavMeshGeometry>(std::move(geometry));
  try {
    pending_ = std::async(std::launch::async, [source, settings] {
      BakeOutcome o;
      o.result = NavMeshBuilder::build(*source, settings);
      o.geometry = std::move(*source);
      o.settings = settings;
      return o;
    });
  } catch (const std::system_error&) {
    bakeFrom(std::move(*source), settings);  // no thread to be had: baked here, as in a scripted run
  }
}

void NavigationSystem::landBake() {
  BakeOutcome outcome;
  try {
    outcome = pending_.get();
  } catch (const std::exception& e) {
    pending_ = {};
    dropMesh();
    Log::error(std::string("The navigation mesh was not baked: the bake stopped (") + e.what() +
               "). Agents stay put until the next bake; free some memory and load the scene again.");
    return;
  }
  adopt(std::move(outcome));
}

void NavigationSystem::waitForBake() const {
  if (pending_.valid()) pending_.wait();
}

void NavigationSystem::dropPendingBake() {
  if (!pending_.valid()) return;
  pending_.wait();
  pending_ = {};
}

bool NavigationSystem::adopt(BakeOutcome outcome) {
  dropMesh();
  settings_ = outcome.settings;
  ++bakes_;
  NavMeshBuilder::Result& r = outcome.result;
  bakedFrom_ = std::move(outcome.geometry);
  if (!r.mesh) {
    Log::error("The navigation mesh was not baked: " + r.problem +
               ". Mark ground with a NavMeshSurface (walkable) on objects with static colliders.");
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(r.mesh.get(), kQueryNodes))) {
    Log::error("The navigation mesh was baked but Detour could not set up queries on it; agents stay off it.");
    query_.reset();
    return false;
  }
  mesh_ = std::move(r.mesh);
  tiles_ = r.tiles;
  polygons_ = r.polygons;
  rebuildCrowd(std::max(kFirstCrowdCapacity, static_cast<int>(agents_.size()) * 2));
  return true;
}

void NavigationSystem::rebakeIfChanged(World& world) {
  bakeRequested_ = false;
  const NavMeshBuildSettings settings = settingsIn(world);
  NavMeshGeometry geometry = collectGeometry(world);
  // A mesh that failed is tried again whole: what was wrong may have been put right.
  if (!mesh_ || settings != settings_) {
    bakeWhole(std::move(geometry), settings, true);
    return;
  }
  Vector3 changedMin, changedMax;
  if (geometry != bakedFrom_ && NavMeshGeometry::differenceBounds(bakedFrom_, geometry, changedMin, changedMax)) {
    // The tile grid stands on the bounds' low corner and spans their width and depth: a new part
    // of the world there means a new grid, baked whole. The top only limits what is rasterised,
    // and nothing but the change itself reaches past the old or new one.
    const Vector3 lo = geometry.boundsMin(), hi = geometry.boundsMax();
    if (lo != bakedFrom_.boundsMin() || hi.x != bakedFrom_.boundsMax().x || hi.z != bakedFrom_.boundsMax().z) {
      bakeWhole(std::move(geometry), settings, true);
      return;
    }
    // Something came or went inside the level (a fire's wreck, a loaded environment): only the
    // tiles round it are baked again. Agents stay in the crowd, which moves those standing on a
    // rebuilt tile onto its new polygons and plans their paths again.
    forgetNearestToTarget();  // the tiles rebuilt may hold other polygons
    NavMeshBuilder::Update u = NavMeshBuilder::rebuild(*mesh_, geometry, settings, changedMin, changedMax);
    if (!u.ok) {
      bakeFrom(std::move(geometry), settings);
      return;
    }
    tiles_ = u.tiles;
    polygons_ = u.polygons;
    tilesRebuilt_ += u.tilesRebuilt;
  }
  bakedFrom_ = std::move(geometry);
  // Agents that joined meanwhile waited for this bake; they are placed on the mesh there is.
  // By index: a full crowd grows, which places every agent again (without changing the list).
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) place(a, a.transform().position() - Vector3::up() * a.baseOffset);
  }
}

void NavigationSystem::clear() {
  dropPendingBake();
  dropMesh();
}

void NavigationSystem::dropMesh() {
  forgetNearestToTarget();
  for (NavMeshAgent* a : agents_) leaveCrowd(*a);
  crowd_.reset();
  crowdCapacity_ = 0;
  query_.reset();
  mesh_.reset();
  tiles_ = polygons_ = 0;
}

void NavigationSystem::dumpState(nlohmann::json& out) const {
  out["hasNavMesh"] = hasNavMesh();
  out["bakes"] = bakes_;
  out["tilesRebuilt"] = tilesRebuilt_;
  out["tiles"] = tiles_;
  out["polygons"] = polygons_;
  out["agents"] = agents_.size();
}

void NavigationSystem::sceneLoaded(World& world) {
  bakeRequested_ = false;  // the surfaces switched on by the load are baked here
  if (world.findComponents<NavMeshSurface>().empty()) {
    clear();
    return;
  }
  // The old scene's mesh is no ground for the new scene's agents: they wait for theirs.
  bakeWhole(collectGeometry(world), settingsIn(world), false);
}

void NavigationSystem::rebuildCrowd(int capacity) {
  forgetNearestToTarget();  // its filters go with it
  for (NavMeshAgent* a : agents_) leaveCrowd(*a);
  crowd_.reset();
  crowdCapacity_ = 0;
  if (!mesh_) return;
  float maxRadius = settings_.agentRadius;
  for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, std::max(maxRadius, 0.1f), mesh_.get())) {
    Log::error("Detour could not make a crowd of " + std::to_string(capacity) + " agents; agents stay put.");
    crowd_.reset();
    return;
  }
  crowdCapacity_ = capacity;
  // Obstacle avoidance from coarse to fine, picked per agent by avoidanceQuality 1 to 4.
  dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
  for (NavMeshAgent* a : agents_) {
    Vector3 at = a->transform().position() - Vector3::up() * a->baseOffset;
    place(*a, at);
  }
}

// ---------------------------------------------------------------- queries

std::optional<Vector3> NavigationSystem::samplePosition(Vector3 point, float maxDistance) const {
  if (!query_) return std::nullopt;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(xyz(point), ext, &filter, &ref, nearest)) || !ref) return std::nullopt;
  // The search box finds polygons by their bounds; the point found may still be farther away.
  if (Vector3::distance(vec(nearest), point) > maxDistance) return std::nullopt;
  return vec(nearest);
}

std::vector<Vector3> NavigationSystem::calculatePath(Vector3 from, Vector3 to) const {
  std::vector<Vector3> out;
  if (!query_) return out;
  dtQueryFilter filter;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  query_->findNearestPoly(xyz(from), kTargetExtents, &filter, &startRef, start);
  query_->findNearestPoly(xyz(to), kTargetExtents, &filter, &endRef, end);
  if (!startRef || !endRef) return out;
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPolys)) || !npolys)
    return out;
  // An unreachable target: aim for the closest point of the last polygon reached.
  if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
  float corners[kMaxPolys * 3];
  int ncorners = 0;
  query_->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPolys);
  for (int i = 0; i < ncorners; ++i) out.push_back(vec(&corners[i * 3]));
  return out;
}

// ---------------------------------------------------------------- agents

void NavigationSystem::addAgent(NavMeshAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) != agents_.end()) return;
  agents_.push_back(&a);
  a.system_ = this;
  // With a bake on its way (the agent's ground was switched on with it), the bake places it.
  if (crowd_ && !bakeRequested_ && !pending_.valid()) place(a, a.transform().position() - Vector3::up() * a.baseOffset);
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
  leaveCrowd(a);
  std::erase(agents_, &a);
  a.system_ = nullptr;
}

void NavigationSystem::leaveCrowd(NavMeshAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.requested_ = false;
  a.followPending_ = false;
  a.wroteOnce_ = false;
  a.pushedSpeed_ = a.pushedAccel_ = a.pushedRadius_ = a.pushedHeight_ = -1;
  a.pushedQuality_ = -1;
}

bool NavigationSystem::place(NavMeshAgent& a, Vector3 position) {
  if (!crowd_) return false;
  const float ext[3] = {std::max(1.0f, a.radius * 2), std::max(2.0f, a.height), std::max(1.0f, a.radius * 2)};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(xyz(position), ext, crowd_->getFilter(0), &ref, nearest);
  if (!ref) {
    if (!a.offMeshReported_)
      Log::error("NavMeshAgent on \"" + a.gameObject().name() + "\" is not near the navigation mesh (at " +
                 std::to_string(position.x) + ", " + std::to_string(position.y) + ", " + std::to_string(position.z) +
                 "); it stays put until it is warped onto the mesh or the mesh is baked again.");
    a.offMeshReported_ = true;
    return false;
  }
  dtCrowdAgentParams params{};
  params.maxSpeed = a.speed;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  takeShape(a, params);
  int index = crowd_->addAgent(nearest, &params);
  if (index < 0 && !growing_) {
    // Full: a crowd twice the size, with every registered agent (this one too) placed again.
    growing_ = true;
    rebuildCrowd(crowdCapacity_ * 2);
    growing_ = false;
    return a.crowdIndex_ >= 0;
  }
  if (index < 0) {
    Log::error("NavMeshAgent on \"" + a.gameObject().name() + "\" could not join the crowd; it stays put.");
    return false;
  }
  a.crowdIndex_ = index;
  a.offMeshReported_ = false;
  a.pushedSpeed_ = a.speed;
  a.pushedAccel_ = a.acceleration;
  a.pushedRadius_ = a.radius;
  a.pushedHeight_ = a.height;
  a.pushedQuality_ = a.avoidanceQuality;
  a.requested_ = false;
  a.appliedStop_ = false;
  if (a.updatePosition) {
    a.transform().setPosition(vec(nearest) + Vector3::up() * a.baseOffset);
    a.lastWritten_ = a.transform().position();
    a.wroteOnce_ = true;
  }
  if (a.hasDestination_ && !a.arrived_ && !a.isStopped) requestTarget(a);
  return true;
}

bool NavigationSystem::requestTarget(NavMeshAgent& a) {
  if (!crowd_ || a.crowdIndex_ < 0) return false;
  float nearest[3];
  const dtPolyRef ref = static_cast<dtPolyRef>(nearestToTarget(a.destination_, crowd_->getFilter(0), nearest));
  if (!ref || !crowd_->requestMoveTarget(a.crowdIndex_, ref, nearest)) {
    // Nothing walkable near the target: the destination is dropped rather than retried.
    a.hasDestination_ = false;
    a.requested_ = false;
    a.status_ = NavMeshPathStatus::Invalid;
    return false;
  }
  a.requested_ = true;
  a.followPending_ = false;
  a.arrived_ = false;
  a.status_ = NavMeshPathStatus::Invalid;
  a.requestedTarget_ = vec(nearest);
  a.remaining_ = std::numeric_limits<float>::infinity();
  return true;
}

bool NavigationSystem::followTarget(NavMeshAgent& a) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  const float reach = std::max(kFollowMin, kFollowShare * Vector3::distance(vec(ag->npos), a.requestedTarget_));
  if ((a.destination_ - a.requestedTarget_).sqrLength() > reach * reach) return false;
  const unsigned char state = ag->targetState;
  if (state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
      state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
    // Asking again would throw away the place in the planning queue: far agents, asking every
    // few frames, would never get a whole path. The answer is stretched when it comes.
    a.followPending_ = true;
    return true;
  }
  // Only a path that reaches its target is stretched; a partial one is planned again, in case the
  // destination has come within reach.
  if (state != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getLastPoly() != ag->targetRef) return false;
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  float nearest[3];
  const dtPolyRef ref = static_cast<dtPolyRef>(nearestToTarget(a.destination_, filter, nearest));
  if (!ref || !ag->corridor.moveTargetPosition(nearest, query_.get(), filter)) return false;
  // The stretch slides along walls and stops at gaps: ending short of the point, or over the
  // right spot on another floor, means the way there is not the way the path goes. The plan made
  // then replaces this corridor whole.
  const float* reached = ag->corridor.getTarget();
  const float dx = reached[0] - nearest[0], dz = reached[2] - nearest[2];
  if (ag->corridor.getLastPoly() != ref || dx * dx + dz * dz > kFollowSlack * kFollowSlack) return false;
  ag->targetRef = ref;
  dtVcopy(ag->targetPos, nearest);
  a.followPending_ = false;
  return true;
}

std::uint64_t NavigationSystem::nearestToTarget(Vector3 point, const dtQueryFilter* filter, float nearest[3]) {
  static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));
  // Bit for bit: the search is only skipped where it would give the very same answer.
  if (!nearestKept_ || filter != nearestFilter_ || std::memcmp(&point, &nearestAskedFor_, sizeof point) != 0) {
    dtPolyRef ref = 0;
    float found[3] = {0, 0, 0};
    query_->findNearestPoly(xyz(point), kTargetExtents, filter, &ref, found);
    nearestKept_ = true;
    nearestAskedFor_ = point;
    nearestFilter_ = filter;
    nearestRef_ = ref;
    nearestPoint_ = vec(found);
  }
  nearest[0] = nearestPoint_.x;
  nearest[1] = nearestPoint_.y;
  nearest[2] = nearestPoint_.z;
  return nearestRef_;
}

bool NavigationSystem::warp(NavMeshAgent& a, Vector3 position) {
  leaveCrowd(a);
  a.offMeshReported_ = false;
  return place(a, position);
}

void NavigationSystem::pushParameters(NavMeshAgent& a) {
  float maxSpeed = a.speed;
  // Brake so that speed runs out at the stopping distance: v = sqrt(2 a d).
  if (a.autoBraking && a.requested_ && !a.arrived_ && std::isfinite(a.remaining_)) {
    const float d = std::max(0.0f, a.remaining_ - a.stoppingDistance);
    maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * a.acceleration * d) + kArriveTolerance);
  }
  if (maxSpeed == a.pushedSpeed_ && a.acceleration == a.pushedAccel_ && a.radius == a.pushedRadius_ &&
      a.height == a.pushedHeight_ && a.avoidanceQuality == a.pushedQuality_)
    return;
  dtCrowdAgentParams params = crowd_->getAgent(a.crowdIndex_)->params;
  params.maxSpeed = maxSpeed;
  takeShape(a, params);
  crowd_->updateAgentParameters(a.crowdIndex_, &params);
  a.pushedSpeed_ = maxSpeed;
  a.pushedAccel_ = a.acceleration;
  a.pushedRadius_ = a.radius;
  a.pushedHeight_ = a.height;
  a.pushedQuality_ = a.avoidanceQuality;
}

void NavigationSystem::lateStep(World& world, float dt) {
  if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) landBake();
  // A change asked for while a bake is under way is compared, once that lands, with what it made.
  if (bakeRequested_ && !pending_.valid()) {
    bakeRequested_ = false;
    if (world.findComponents<NavMeshSurface>().empty()) clear();
    else rebakeIfChanged(world);
  }
  if (!crowd_ || dt <= 0) return;
  // By index: a warp may rebuild the crowd, which walks the list itself (without changing it).
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) continue;
    // Someone else moved the transform: the agent goes where it was put.
    if (a.updatePosition && a.wroteOnce_) {
      const Vector3 at = a.transform().position();
      if ((at - a.lastWritten_).sqrLength() > 1e-6f) {
        warp(a, at - Vector3::up() * a.baseOffset);
        if (a.crowdIndex_ < 0) continue;
      }
    }
    if (a.isStopped != a.appliedStop_) {
      a.appliedStop_ = a.isStopped;
      if (a.isStopped) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(a.crowdIndex_, zero);
        a.requested_ = false;
      }
    }
    if (a.hasDestination_ && !a.requested_ && !a.arrived_ && !a.isStopped) requestTarget(a);
    else if (a.followPending_ && !a.arrived_ && !a.isStopped && !followTarget(a)) requestTarget(a);
    pushParameters(a);
  }
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) afterUpdate(*a, dt);
}

void NavigationSystem::afterUpdate(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  const Vector3 pos = vec(ag->npos);
  if (a.requested_ && !a.arrived_) {
    switch (ag->targetState) {
      case DT_CROWDAGENT_TARGET_VALID: {
        a.status_ = ag->corridor.getLastPoly() == ag->targetRef ? NavMeshPathStatus::Complete
                                                                 : NavMeshPathStatus::Partial;
        float d = 0;
        Vector3 from = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
          Vector3 c = vec(&ag->cornerVerts[i * 3]);
          d += Vector3::distance(from, c);
          from = c;
        }
        // Beyond the corners the crowd keeps, the rest is at least the straight line.
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
          d += Vector3::distance(from, vec(ag->targetPos));
        a.remaining_ = d;
        // A destination that moved while this path was planned is judged once the path is
        // stretched to it, in the next step.
        if (!a.followPending_ && d <= a.stoppingDistance + kArriveTolerance) {
          a.arrived_ = true;
          a.pathEnd_ = ag->ncorners > 0 ? vec(&ag->cornerVerts[(ag->ncorners - 1) * 3]) : pos;
          crowd_->resetMoveTarget(a.crowdIndex_);
        }
        break;
      }
      case DT_CROWDAGENT_TARGET_FAILED:
        a.status_ = NavMeshPathStatus::Invalid;
        a.requested_ = false;
        a.hasDestination_ = false;
        a.remaining_ = std::numeric_limits<float>::infinity();
        break;
      default: break;  // still being planned
    }
  }
  // The turn first: reading the position back below works out the world pose, so a turn after
  // it would mark everything below the agent again. Neither write depends on the other.
  Transform& t = a.transform();
  if (a.updateRotation) {
    Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    if (flat.sqrLength() > kTurnMinSpeed * kTurnMinSpeed) {
      Quaternion want = Quaternion::lookRotation(flat);
      t.setRotation(Quaternion::rotateTowards(t.rotation(), want, a.angularSpeed * dt));
    }
  }
  if (a.updatePosition) {
    const Vector3 at = pos + Vector3::up() * a.baseOffset;
    if (!a.wroteOnce_ || at != a.lastWritten_) t.setPosition(at);
    a.lastWritten_ = t.position();
    a.wroteOnce_ = true;
  }
}

}  // namespace quench

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btManifoldPoint;
class btTransform;
class btCollisionShape;
struct btCollisionObjectWrapper;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace quench {

class CharacterController;
class Collider;
class Component;
class GameObject;
class Rigidbody;
class TriggerTestBatch;
class World;
class WorkerPool;

// The physics of a world, over a Bullet dynamics world: add it with world.addSystem<PhysicsWorld>()
// before creating colliders and bodies. At each fixed step it mirrors static and kinematic poses
// from the transforms, runs one Bullet step of the fixed delta, writes dynamic poses back to the
// transforms, then delivers trigger and collision callbacks.
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;  ///< (m/s²), (0, -9.81, 0) by default
  void setGravity(Vector3 g);

  // The closest collider hit by the ray within maxDistance metres; triggers only when asked.
  // `direction` need not be unit length; a zero direction hits nothing.
  std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    bool hitTriggers = false) const;
  // Every collider hit by the ray, nearest first (one hit per collider).
  std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     bool hitTriggers = false) const;
  // The closest collider a sphere of `radius` meets when swept along the ray. The hit point is on
  // the collider's surface; `distance` is how far the sphere's centre travelled.
  std::optional<RaycastHit> sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                       bool hitTriggers = false) const;
  // The same, passing through every collider `skip` says yes to (a camera's own character, say).
  std::optional<RaycastHit> sphereCastSkipping(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                       const std::function<bool(const Collider&)>& skip,
                                       bool hitTriggers = false) const;
  // Every enabled collider overlapping the sphere, triggers included, each once.
  std::vector<Collider*> overlapSphere(Vector3 centre, float radius, bool hitTriggers = true) const;
  // The same into `results` (emptied first), returning how many; a caller that keeps its list
  // from one query to the next allocates nothing once the list has grown.
  size_t overlapSphere(Vector3 centre, float radius, std::vector<Collider*>& results, bool hitTriggers = true) const;

  // The physics system of `c`'s world; logs an error naming `c` and returns nullptr if the world
  // has none.
  static PhysicsWorld* of(const Component& c);

  // For adapters over the physics library (the ray-cast vehicle) and benchmarks.
  btDiscreteDynamicsWorld& bulletWorld() const { return *dynamics_; }
  // The collider behind a Bullet object and child index from a query result; nullptr if none.
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

  void fixedStep(World& world, float dt) override;

  // Where a step's trigger distance tests run once there are at least `fromTests` of them: on
  // `pool`'s workers beside the caller (by default the engine's shared pool, from
  // TriggerTestBatch::kParallelFrom tests); nullptr runs them all on the caller. The results are
  // the same either way. For tests and benchmarks.
  void setTriggerTestPool(WorkerPool* pool, size_t fromTests);
  // How many trigger distance tests the last step measured (the pairs still standing as they
  // stood need none). For benchmarks.
  size_t triggerTestsLastStep() const { return triggerTestsLastStep_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  class BulletWorld;
  struct PairFilter;

  // The body a Bullet object of ours belongs to: a body's compound, or the own object of a
  // collider on a body (its trigger); nullptr for anything else.
  static const Rigidbody* bodyOf(const btCollisionObject& object);
  // Whether a kinematic body's bounds in the broad phase still fit: neither its pose in Bullet
  // nor its compound changed since they were made. Else they are about to be made again, for
  // the pose it has now (and a changed pose is counted, see Rigidbody::poseChanges_).
  bool kinematicBoundsKept(const btCollisionObject& body);

  struct Contact {
    Ref<Collider> a, b;  ///< a's id sorts before b's
    bool trigger = false;
    uint64_t seenStep = 0;
    std::vector<ContactPoint> points;  ///< the last ones: on b, normals from b towards a
    Vector3 relativeVelocity;           ///< (m/s) b's velocity minus a's, before the last step
  };
  struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };

  // A character capsule swept from `from` to `to` (its centre, m) through every solid collider but
  // its own; hits on surfaces the motion leaves are ignored, so a capsule touching a wall can
  // move away from it.
  struct SweepHit {
    bool hit = false;
    Collider* collider = nullptr;  ///< what was hit, when it is one of ours
    float fraction = 1;  ///< 0..1 of the way from `from` to `to`
    Vector3 normal;
    Vector3 point;
  };
  SweepHit sweepCharacter(const CharacterController& cc, float radius, float height, Vector3 from, Vector3 to) const;
  // The solid surface a ray straight down from `from` meets within `length`, ignoring the
  // character itself (point and normal only).
  std::optional<RaycastHit> characterGroundProbe(const CharacterController& cc, Vector3 from, float length) const;
  // A character capsule moved: its Bullet object follows now, for queries before the next step.
  void characterMoved(CharacterController& cc);

  // Registration, called by the components as they are enabled and disabled.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);

  // The nearest live body at or above `c`'s object (none for character controllers).
  Rigidbody* findOwner(const Collider& c) const;
  // Puts `c` in the simulation as the current owner says: in the owner's compound or as an
  // object of its own.
  void bind(Collider& c);
  void unbind(Collider& c);
  void rebuildBody(Rigidbody& b);
  void applyBodySettings(Rigidbody& b);
  void syncColliderPose(Collider& c);
  void syncBodyFromTransform(Rigidbody& b);
  void writeBodyToTransform(Rigidbody& b);
  void refreshOwners(World& world);
  void collectContacts();
  // Bullet's hook for each pair of objects whose bounds overlap in a step: pairs of solids go on
  // to Bullet's contact manifolds, a pair with a trigger is only tested for overlap (a trigger
  // needs no contact points, and building them was most of the cost of a crowd of robots).
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  // Tests a trigger's object against another object whose bounds it overlaps: each of the other's
  // colliders, for a body.
  void touchTrigger(const btCollisionObject& trigger, const btCollisionObject& other);
  void touchTriggerShape(Collider& trigger, const btTransform& triggerPose, Collider& other,
                         const btCollisionShape& otherShape, const btTransform& otherPose, float keepWithin);
  // Measures the distance tests the pass over the pairs queued, and puts their results into
  // triggerTouches_ and stillPairs_ (called by Bullet's world right after that pass).
  void measureTriggerTests();
  void deliver(const Contact& contact, int kind);
  // Wakes the bodies touching `object`: it is moving or going away.
  void wakeTouching(const btCollisionObject& object);
  // Wakes the bodies touching any collider whose own object moved in this step's pose sync.
  void wakeTouchingMoved();
  // Exit callbacks for every contact of `c`, now (a side is going away).
  void endContactsOf(const Collider& c);
  // Takes out the contacts whose pair `ends` picks, forgotten by their colliders, in pair order
  // (so their exit callbacks run in the same order every run).
  std::vector<std::pair<PairKey, Contact>> takeContacts(const std::function<bool(const PairKey&, const Contact&)>& ends);
  // Its two sides are no longer in `contact` (it is leaving the contact list).
  static void forgetContact(const Contact& contact);
  // Bullet's frame of a body (centre of mass, principal axes) in its object's frame.
  static btTransform comOf(const Rigidbody& b);
  // Bullet's hook for each new contact point: mixes the two colliders' materials.
  static bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                           const btCollisionObjectWrapper* w1, int part1, int index1);

  std::unique_ptr<PairFilter> pairFilter_;  ///< outlives the broad phase that asks it
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unordered_map<const GameObject*, Rigidbody*> bodyByObject_;
  std::unordered_map<PairKey, Contact, PairKeyHash> contacts_;
  // Two colliders, a trigger among them, and how near their shapes were in this step's collision
  // pass; the contact list is brought up to date from these after the step.
  struct TriggerTouch {
    Collider* a;
    Collider* b;
    float distance;    ///< (m) between the shapes; zero or less when they overlap
    float keepWithin;  ///< (m) a pair already touching goes on touching up to this far apart
  };
  std::vector<TriggerTouch> triggerTouches_;
  // The last distance test of each trigger pair whose two sides stood still in that step. A pair
  // whose sides still stand exactly where they were, with the same shapes (told by the stamps),
  // gives the same distance: a crowd standing about is not tested again step after step.
  // Entries not met in a step are dropped after it.
  struct StillPair {
    uint64_t triggerStamp, otherStamp;
    float distance;
    bool measured;  ///< false: the test gave up on the shapes (taken as apart)
    bool queued;    ///< a test of this step, not yet measured, will give the distance
    uint64_t seenStep;
  };
  std::unordered_map<PairKey, StillPair, PairKeyHash> stillPairs_;
  // The distance tests queued in the pass over the pairs (measured after it, side by side when
  // there are many) and where each result goes: the touch it completes (a test that gives up
  // leaves its touch out) and the still pair to remember it in, if any.
  struct QueuedTest {
    size_t touch;
    StillPair* still;
  };
  std::unique_ptr<TriggerTestBatch> triggerTests_;
  std::vector<QueuedTest> queuedTests_;
  bool sharedTriggerTestPool_ = true;  ///< the engine's pool, made only once a step needs it
  WorkerPool* triggerTestPool_ = nullptr;
  size_t parallelTriggerTestsFrom_;
  size_t triggerTestsLastStep_ = 0;
  // What a collider's shape and its place in Bullet were last changed by, as a number that
  // changes whenever they do, and whether they changed in this step; nullopt for a collider on a
  // dynamic body, which the simulation itself moves.
  struct ShapeStamp {
    uint64_t stamp;
    bool changedThisStep;
  };
  std::optional<ShapeStamp> stampOf(const Collider& c) const;
  uint64_t stepCount_ = 0;
  // Bodies that write their pose back after a step, with their depth (kept to save allocating).
  std::vector<std::pair<int, Rigidbody*>> writeOrder_;
  bool collidersMoved_ = false;  ///< a collider's own object moved in this step's pose sync
  // A collider's owner can change only when bodies come or go or objects change parents; the
  // step looks for new owners only then.
  uint64_t bodyChanges_ = 0;
  uint64_t ownersCheckedAtBodies_ = ~0ull;
  uint64_t ownersCheckedAtHierarchy_ = ~0ull;
};

}  // namespace quench

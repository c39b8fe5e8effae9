#pragma once
// The distance tests of a step's trigger pairs. Only engine/physics/ includes it.
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btTransform.h>

#include <cstddef>
#include <vector>

namespace quench {

class WorkerPool;

// Distance tests between two convex shapes, queued while Bullet walks a step's pairs and measured
// together after it: on a pool's workers when there are enough of them to pay for waking the
// workers, else on the caller. Each test writes only its own entry, so the results, and the order
// they are read in, are the same however they were measured.
class TriggerTestBatch {
 public:
  struct Test {
    const btConvexShape* a;
    const btConvexShape* b;
    btTransform poseA, poseB;  ///< copies: the objects move on later in the step
    float distance = 0;        ///< (m) between the shapes, margins included; zero or less: overlapping
    bool measured = false;     ///< false: the test gave up on the shapes (taken as apart)
  };

  // Fewer tests than this are best measured on the caller: waking the workers costs more than
  // they save. PhysicsBench's CrowdSpread rows, on five cores: 160 tests a step took a tenth
  // longer spread over the pool, 250 a tenth less.
  static constexpr size_t kParallelFrom = 200;

  // Queues a test of `a` at `poseA` against `b` at `poseB`, to be read back by its place in the queue.
  void add(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);
  // Measures every test queued: on `pool`'s workers beside the caller, or on the caller alone
  // when `pool` is null. The shapes must not change until it returns.
  void measure(WorkerPool* pool);

  size_t size() const { return tests_.size(); }
  const Test& operator[](size_t i) const { return tests_[i]; }
  void clear() { tests_.clear(); }

  // One test, as the batch measures it: Bullet's GJK distance between the shapes' cores less
  // their margins. Every collider's shape is convex (box, sphere, capsule); shapes whose cores
  // meet overlap, and no depth is needed.
  static void measureOne(Test& test);

 private:
  std::vector<Test> tests_;
};

}  // namespace quench

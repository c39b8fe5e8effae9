#include "engine/physics/TriggerTestBatch.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/WorkerPool.h"

namespace quench {

namespace {
// Tests handed to a thread at a time: enough that taking a range costs nothing beside them, few
// enough that the threads finish together.
constexpr size_t kTestsPerRange = 16;
}  // namespace

void TriggerTestBatch::add(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                           const btTransform& poseB) {
  tests_.push_back({&a, &b, poseA, poseB});
}

void TriggerTestBatch::measureOne(Test& t) {
  btGjkEpaSolver2::sResults r;
  t.distance = 0;
  t.measured = true;
  if (btGjkEpaSolver2::Distance(t.a, t.poseA, t.b, t.poseB, t.poseB.getOrigin() - t.poseA.getOrigin(), r))
    t.distance = r.distance - t.a->getMargin() - t.b->getMargin();
  else if (r.status != btGjkEpaSolver2::sResults::Penetrating)
    t.measured = false;  // GJK gave up (degenerate shapes)
}

void TriggerTestBatch::measure(WorkerPool* pool) {
  auto measureRange = [this](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) measureOne(tests_[i]);
  };
  if (pool) pool->run(tests_.size(), kTestsPerRange, measureRange);
  else measureRange(0, tests_.size());
}

}  // namespace quench

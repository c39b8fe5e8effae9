#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace quench {

class Animation;
class Animator;

// Advances every enabled Animator and Animation once per frame, after the late updates, with
// the scaled frame delta. Add it to the world before building objects that animate:
//   world.addSystem<AnimationSystem>();
class AnimationSystem : public Subsystem {
 public:
  void lateStep(World& world, float dt) override;

  size_t animatorCount() const { return animators_.size(); }
  size_t animationCount() const { return animations_.size(); }

 private:
  friend class Animator;
  friend class Animation;
  void add(Animator& a);
  void remove(Animator& a);
  void add(Animation& a);
  void remove(Animation& a);

  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
};

}  // namespace quench

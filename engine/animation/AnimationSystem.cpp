#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace quench {

void AnimationSystem::lateStep(World& /*world*/, float dt) {
  // Evaluation calls no behaviour code, so the lists cannot change under the loops.
  for (Animator* a : animators_) a->evaluate(dt);
  for (Animation* a : animations_) a->evaluate(dt);
}

void AnimationSystem::add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }

void AnimationSystem::add(Animation& a) {
  if (std::find(animations_.begin(), animations_.end(), &a) == animations_.end()) animations_.push_back(&a);
}

void AnimationSystem::remove(Animation& a) { std::erase(animations_, &a); }

}  // namespace quench

#pragma once

namespace quench {

// An on-screen control a finger can press. UI controls implement it beside being components;
// scripts (`click`, `press`, `release`) and input backends reach it on the object at a path.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // The finger goes down on the control, and later comes up again (held controls).
  virtual void pointerDown() {}
  virtual void pointerUp() {}
  // A tap (after down and up): the control runs the operation bound to it.
  virtual void pointerClick() {}
};

}  // namespace quench

#pragma once
// A hint zone: the player walking in is reminded of the order of tasks, once per visit.
#include "engine/core/Behaviour.h"

namespace quench::game {

class ShowingMessage : public Behaviour {
 public:
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  bool show = false;  ///< the hint may be shown
};

}  // namespace quench::game

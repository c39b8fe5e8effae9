#pragma once
// Calls described operations of a scene object at set moments of game time after the scene
// starts: a cut-scene's script of who does what when. `times` (s, rising) and `methods` pair up
// by index; each method is taken from `component` on `target` (empty: the first component
// that describes it).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quench::game {

class SceneTimeline : public Behaviour {
 public:
  Ref<GameObject> target;
  std::string component;
  std::vector<float> times;  ///< (s) since start, in order
  std::vector<std::string> methods;

  void start() override;

  int callsMade() const { return next_; }

 private:
  Routine play();
  int next_ = 0;
};

}  // namespace quench::game

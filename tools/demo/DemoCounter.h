#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/PointerTarget.h"

namespace quench {

// A small behaviour for the demo scene and the scenario tests of the scene tools: it counts
// calls, taps, held frames and input it sees, so a script's effect shows in the state dump.
class DemoCounter : public Behaviour, public PointerTarget {
 public:
  enum class Mode { Up, Down };

  int count = 0;
  int step = 1;
  Mode mode = Mode::Up;
  std::string label;
  bool held = false;      ///< a finger is down on it
  int clicks = 0;
  int heldFrames = 0;     ///< frames updated while held
  int updates = 0;
  int spaceFrames = 0;    ///< frames in which the space key was held
  int fireFrames = 0;     ///< frames in which the "Fire1" button was held
  float horizontal = 0;   ///< last "Horizontal" axis value seen
  Vector2 pointer;        ///< (px) last pointer position seen
  Ref<GameObject> display;
  Ref<DemoCounter> partner;       ///< told to count too on every increment
  AssetRef<Prefab> spawnTemplate;
  std::vector<Ref<GameObject>> spawned;

  void increment();
  void add(int amount);
  void setLabel(const std::string& text);
  // Places a copy of spawnTemplate one metre above this object per copy made so far.
  void spawn();

  void update() override;
  void pointerDown() override { held = true; }
  void pointerUp() override { held = false; }
  void pointerClick() override {
    ++clicks;
    increment();
  }
};

}  // namespace quench

#pragma once
#include <nlohmann/json_fwd.hpp>

namespace quench {

class World;

// An engine system driven by the frame (physics, particles, animation, audio, rendering).
// Systems run in the order they were added to the world.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // After the fixed updates of each fixed step: step the simulation, deliver contacts.
  virtual void fixedStep(World& /*world*/, float /*dt*/) {}
  // After the late updates: animation, particles.
  virtual void lateStep(World& /*world*/, float /*dt*/) {}
  // Drawing; the GUI pass of behaviours runs after every system's render.
  virtual void render(World& /*world*/) {}
  // Drawing over everything, the GUI pass included (what covers the whole window).
  virtual void renderOver(World& /*world*/) {}
  // A scene finished loading and its objects are awake (navigation bakes here).
  virtual void sceneLoaded(World& /*world*/) {}
  // What the state dump shows of the system's own state (not held by any scene object), under
  // "systems"/dumpName(). A system without a name has nothing of its own to show.
  virtual const char* dumpName() const { return nullptr; }
  virtual void dumpState(nlohmann::json& /*out*/) const {}
};

}  // namespace quench

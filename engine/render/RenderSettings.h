#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"

namespace quench {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// A scene's ambient light, fog and sky. Of several, the one enabled last counts, so a part of
// a scene that is switched on later (a mission's level) brings its own look and gives the
// scene's back when switched off; a scene without one gets the defaults.
class RenderSettings : public Behaviour {
 public:
  Color ambientLight{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;        ///< (1/m) exponential modes
  float fogStartDistance = 0;      ///< (m) linear mode
  float fogEndDistance = 300;      ///< (m) linear mode
  // The sky that cameras with clear flags Skybox draw: a gradient from the horizon up to the
  // zenith, and down to the ground colour below the horizon.
  Color skyColor{0.32f, 0.52f, 0.84f, 1};
  Color horizonColor{0.74f, 0.82f, 0.90f, 1};
  Color groundColor{0.37f, 0.35f, 0.33f, 1};

  ~RenderSettings() override;
  void onEnable() override;
  void onDisable() override;

  // The settings in force in `world`: its most recently enabled RenderSettings, else the defaults.
  static const RenderSettings& current(const World& world);

 private:
  friend class ActiveList<RenderSettings>;
  int32_t activeSlot_ = -1;
  uint64_t activeOrder_ = 0;
};

}  // namespace quench

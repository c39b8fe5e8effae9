#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"

namespace quench {

enum class LightType { Directional, Point, Spot };

// A light in the scene. Directional lights shine along their object's forward (+z) axis from
// infinitely far; point lights shine from the object's position and fade to nothing at
// `range`; spot lights are point lights limited to a cone of `spotAngle` around forward.
// A range of 0 puts a point or spot light out (muzzle lights flash by setting it).
class Light : public Behaviour {
 public:
  LightType lightType = LightType::Point;
  Color color = Color::white();
  float intensity = 1;   ///< multiplies the colour
  float range = 10;      ///< (m) point and spot lights
  float spotAngle = 30;  ///< (degrees) full cone angle of a spot light

  ~Light() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<Light>;
  int32_t activeSlot_ = -1;
  uint64_t activeOrder_ = 0;
};

}  // namespace quench

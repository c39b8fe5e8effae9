#pragma once
// Makes the rifle's scope felt on the third-person camera: the rig turns at the speeds the
// scope sets on the two MouseLooks (the player's for turning, the camera's for looking up and
// down), and while the scope is up the player's own body and the rifle are not drawn: the
// camera sits behind them and they would stand in the scope picture.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::look {
class MouseLook;
}
namespace quench::character {
class ThirdPersonCamera;
}

namespace quench::game {

class SnaiperRifle;

class ScopeView : public Behaviour {
 public:
  Ref<SnaiperRifle> rifle;
  Ref<character::ThirdPersonCamera> cameraRig;
  Ref<look::MouseLook> cameraLook;  ///< its sensitivityY scales the rig's pitch speed
  Ref<look::MouseLook> playerLook;  ///< its sensitivityX scales the rig's turn speed
  std::vector<Ref<GameObject>> hidden;  ///< not drawn while scoped (with all they hold)
  // The look speeds that mean "the rig's own speed": the ones the rifle sets with the scope down.
  float openCameraSpeed = 10;
  float openPlayerSpeed = 15;

  void start() override;
  void update() override;

 private:
  void showHidden(bool show);
  float baseX_ = 0, baseY_ = 0;  ///< (degrees per unit) the rig's speeds at start
  bool shown_ = true;
};

}  // namespace quench::game

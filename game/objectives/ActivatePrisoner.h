#pragma once
// The cell: while the guard has not come, the player watches a stand-in prisoner without
// controls or HUD; when a guard ("Enemy") walks into this object's box trigger the stand-in
// gets up and, 2.5 s later, the player takes over the real prisoner.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace quench::game {

class ActivatePrisoner : public Behaviour {
 public:
  Ref<GameObject> fakePrisoner;
  Ref<GameObject> prisoner;
  Ref<GameObject> fakePrisonerCam;
  Ref<GameObject> prisonerCam;
  Ref<Canvas> mobileCanvas;  ///< the on-screen touch controls
  Ref<Canvas> uiCanvas;      ///< the HUD canvas, carrying the HUD

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  friend struct CalledByName;
  void Method();
};

}  // namespace quench::game

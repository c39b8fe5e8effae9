/*
 * Carries the rifle's scope over to the third-person rig. The rig's own speeds are captured once
 * in start, and update works from those bases every time, so the scaling never builds up from
 * frame to frame. Renderers are touched only in a frame where the scope state changes.
 */
#include "game/weapons/ScopeView.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/SnaiperRifle.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/look/MouseLook.h"

namespace quench::game {

QUENCH_COMPONENT(ScopeView) {
  type.field("rifle", &ScopeView::rifle);
  type.field("cameraRig", &ScopeView::cameraRig);
  type.field("cameraLook", &ScopeView::cameraLook);
  type.field("playerLook", &ScopeView::playerLook);
  type.field("hidden", &ScopeView::hidden);
  type.field("openCameraSpeed", &ScopeView::openCameraSpeed);
  type.field("openPlayerSpeed", &ScopeView::openPlayerSpeed);
}

void ScopeView::start() {
  if (character::ThirdPersonCamera* rig = cameraRig.get()) {
    baseX_ = rig->sensitivityX;
    baseY_ = rig->sensitivityY;
  }
}

void ScopeView::update() {
  // Runs in the frame update, before the rig turns in its late update.
  if (character::ThirdPersonCamera* rig = cameraRig.get()) {
    // With the rifle's scoped speed of 3 and the default open speed of 15, the rig turns at 3 /
    // 15, a fifth of baseX_. The test on the open speed keeps out a division by zero.
    if (playerLook && openPlayerSpeed > 0) rig->sensitivityX = baseX_ * playerLook->sensitivityX / openPlayerSpeed;
    if (cameraLook && openCameraSpeed > 0) rig->sensitivityY = baseY_ * cameraLook->sensitivityY / openCameraSpeed;
  }
  showHidden(!(rifle && rifle->aim));
}

void ScopeView::showHidden(bool show) {
  if (show == shown_) return;
  shown_ = show;
  for (const Ref<GameObject>& h : hidden)
    if (GameObject* o = h.get())
      for (MeshRenderer* r : o->getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(show);
}

}  // namespace quench::game

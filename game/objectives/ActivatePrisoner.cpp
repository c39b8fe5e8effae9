#include "game/objectives/ActivatePrisoner.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/LevelLayout.h"
#include "game/mission/UIScript.h"
#include "game/objectives/CalledByName.h"
#include "packages/minimap/MiniMapController.h"

namespace quench::game {

QUENCH_COMPONENT(ActivatePrisoner) {
  type.field("fakePrisoner", &ActivatePrisoner::fakePrisoner);
  type.field("prisoner", &ActivatePrisoner::prisoner);
  type.field("fakePrisonerCam", &ActivatePrisoner::fakePrisonerCam);
  type.field("prisonerCam", &ActivatePrisoner::prisonerCam);
  type.field("mobileCanvas", &ActivatePrisoner::mobileCanvas);
  type.field("uiCanvas", &ActivatePrisoner::uiCanvas);
  // The string has to match the one passed to invoke() in onTriggerEnter(), because the delayed
  // call finds the step by this name.
  type.method("Method", CalledByName::method<ActivatePrisoner>());
}

namespace {
void enableCanvas(const Ref<Canvas>& canvas, bool enabled) {
  if (Canvas* c = canvas.get()) c->setEnabled(enabled);
}
}  // namespace

void ActivatePrisoner::start() {
  enableCanvas(mobileCanvas, false);
  enableCanvas(uiCanvas, false);
}

void ActivatePrisoner::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Enemy")) return;
  // Only the first guard counts: the trigger goes away with it.
  if (BoxCollider* box = getComponent<BoxCollider>()) box->setEnabled(false);
  if (GameObject* fake = fakePrisoner.get())
    if (Animator* animator = fake->getComponentInChildren<Animator>()) animator->setTrigger("up");
  invoke("Method", 2.5f);
}

// Both canvases come back on before ShowInfo() is called, so the text is not sent to a canvas that
// is still disabled.
void ActivatePrisoner::Method() {
  setActive(fakePrisoner, false);
  setActive(fakePrisonerCam, false);
  setActive(prisoner, true);
  setActive(prisonerCam, true);
  enableCanvas(mobileCanvas, true);
  enableCanvas(uiCanvas, true);
  // With no tagged map, no controller on it or no prisoner, the minimap keeps the target it had.
  if (GameObject* map = world().findWithTag("MiniMap"))
    if (auto* controller = map->getComponent<minimap::MiniMapController>(); controller && prisoner)
      controller->setTarget(&prisoner->transform());
  if (Canvas* canvas = uiCanvas.get())
    if (UIScript* hud = canvas->getComponent<UIScript>())
      hud->ShowInfo("Guard is here for checking. He has the key to unlock the door. Kill him and Get key to Escape.", 5);
}

}  // namespace quench::game

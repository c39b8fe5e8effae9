/*
 * Runs the steps of a story scene as separate methods, registered by name so that callers outside
 * the class can trigger them. The alarm sequence is a routine that spreads its effects over
 * several seconds, while the text steps share one index that moves through the story texts and
 * loads the mission once they run out. The small helpers resolve a reference at the moment of use
 * and skip an empty one or a missing component, so a partly wired scene still plays the rest.
 */
#include "game/menus/CutSceneHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/mission/LevelLayout.h"

namespace quench::game {

QUENCH_COMPONENT(CutSceneHandler) {
  type.field("Doctor", &CutSceneHandler::Doctor);
  type.field("Chair", &CutSceneHandler::Chair);
  type.field("table", &CutSceneHandler::table);
  type.field("bloodSplash", &CutSceneHandler::bloodSplash);
  type.field("shoot", &CutSceneHandler::shoot);
  type.field("die", &CutSceneHandler::die);
  type.field("laugh", &CutSceneHandler::laugh);
  type.field("bgSound", &CutSceneHandler::bgSound);
  type.field("objectives", &CutSceneHandler::objectives);
  type.field("currentIndex", &CutSceneHandler::currentIndex);
  type.field("showtextTyping", &CutSceneHandler::showtextTyping);
  type.field("loading", &CutSceneHandler::loading);
  type.method("AlertDoctor", &CutSceneHandler::AlertDoctor);
  type.method("playLaughSound", &CutSceneHandler::playLaughSound);
  type.method("changeText", &CutSceneHandler::changeText);
  type.method("skip", &CutSceneHandler::skip);
  type.method("Back", &CutSceneHandler::Back);
}

namespace {
void playState(const Ref<GameObject>& object, const char* state) {
  if (GameObject* o = object.get())
    if (Animator* a = o->getComponent<Animator>()) a->play(state);
}
// A kinematic body ignores forces and gravity; clearing the flag lets the simulation move it from
// here on.
void releaseToPhysics(const Ref<GameObject>& object) {
  if (GameObject* o = object.get())
    if (Rigidbody* body = o->getComponent<Rigidbody>()) body->isKinematic = false;
}
void play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->play();
}
}  // namespace

void CutSceneHandler::AlertDoctor() { startRoutine(playAnim()); }

// The waits add up from the call: the doctor turns and the furniture is let go at 3 s, the table
// is hidden at 3.5 s, the shot and the fall come at 6 s and the last sound at 6.2 s. Changing one
// wait shifts the steps after it.
Routine CutSceneHandler::playAnim() {
  playState(Doctor, "scared");
  co_await waitForSeconds(3);
  if (GameObject* d = Doctor.get()) d->transform().setEulerAngles({0, 160, 0});
  releaseToPhysics(Chair);
  releaseToPhysics(table);
  co_await waitForSeconds(0.5);
  setActive(table, false);
  co_await waitForSeconds(2.5);
  play(shoot);
  setActive(bloodSplash, true);
  playState(Doctor, "Death");
  co_await waitForSeconds(0.2);
  play(die);
}

// The background is set to 0.5, not scaled by it, and stays there, as no method here raises it
// again.
void CutSceneHandler::playLaughSound() {
  if (AudioSource* bg = bgSound.get()) bg->volume = 0.5f;
  play(laugh);
}

// With three texts, the calls at index 0, 1 and 2 type them and the fourth call loads the mission.
// An empty list loads it on the first call.
void CutSceneHandler::changeText() {
  if (currentIndex >= 0 && currentIndex < static_cast<int>(objectives.size())) {
    if (TextTyper* typer = showtextTyping.get()) typer->SetTypeWriterText(objectives[static_cast<size_t>(currentIndex)]);
  } else {
    Log::info("load level ");
    skip();
  }
  ++currentIndex;
}

void CutSceneHandler::skip() {
  setActive(loading, true);
  world().scenes().loadAsync("GamePlay");
}

void CutSceneHandler::Back() {
  setActive(loading, true);
  world().scenes().loadAsync(world().scenes().activeIndex() - 1);
}

}  // namespace quench::game

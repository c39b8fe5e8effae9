/*
 * Connects the mission's events to its state: awake subscribes to deaths and to the HUD's load
 * request, start resets the shared values, and the handlers then advance them. GameConstants holds
 * the state that this controller and the HUD both read and write; its isGameOver flag keeps a
 * death and a timeout from each starting a failure. Change_Player stands apart from that flow and
 * swaps which form's objects are active.
 */
#include "game/mission/GamePlayScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/enemies/Robot_Destroy.h"
#include "game/mission/LevelLayout.h"
#include "game/state/GameConstants.h"
#include "packages/character/CharacterNotifications.h"

namespace quench::game {

QUENCH_COMPONENT(GamePlayScript) {
  type.field("Levels", &GamePlayScript::Levels);
  type.field("spawnPoints", &GamePlayScript::spawnPoints);
  type.field("player", &GamePlayScript::player);
  type.field("playercar", &GamePlayScript::playercar);
  type.field("UIHandler", &GamePlayScript::UIHandler);
  type.field("playerMaterial", &GamePlayScript::playerMaterial);
  type.field("playerTextures", &GamePlayScript::playerTextures);
  type.field("P_car", &GamePlayScript::P_car);
  type.field("P_Ch", &GamePlayScript::P_Ch);
  type.field("Car_Cnvas", &GamePlayScript::Car_Cnvas);
  type.field("Ch_Canvas", &GamePlayScript::Ch_Canvas);
  type.field("Car_Cam", &GamePlayScript::Car_Cam);
  type.field("Ch_cam", &GamePlayScript::Ch_cam);
  type.field("image", &GamePlayScript::image);
  type.field("firedamage", &GamePlayScript::firedamage);
  type.field("a", &GamePlayScript::a);
  type.method("shoot", &GamePlayScript::shoot);
  type.method("Change_Player", &GamePlayScript::Change_Player);
}

namespace {
Transform* childOf(const Ref<Transform>& parent, int index) { return parent ? parent->child(index) : nullptr; }
}  // namespace

// Both kinds of enemy death run the same handler, so they add to one count.
void GamePlayScript::awake() {
  subscribe(character::CharacterNotifications::onAIDeath, &GamePlayScript::EnemyDeath);
  subscribe(Robot_Destroy::onSHootingRobotDeath, &GamePlayScript::EnemyDeath);
  subscribe(character::CharacterNotifications::onPlayerDeath, &GamePlayScript::playerDead);
  subscribe(UIScript::onLoadLevelData, &GamePlayScript::loadLevel);
}

// GameConstants does not belong to a scene object, so values from an earlier mission would carry
// over without this reset. A leftover isGameStarted, for example, would make the HUD's BtnOk
// return before it asks for the level.
void GamePlayScript::start() {
  GameConstants::isfire = false;
  GameConstants::isGameOver = false;
  GameConstants::isGameStarted = false;
  GameConstants::enemyKillCount = 0;
  // The HUD may have written its first counter before this reset, in the same frame.
  if (UIScript* hud = UIHandler.get()) hud->UpdateUIEnemyCount();
  // currentRobot counts from 1. A value of 0 gives -1, which the cast turns into a huge index, so
  // the single size test rejects it as well as values past the end.
  const size_t skin = static_cast<size_t>(GameConstants::currentRobot - 1);
  if (playerMaterial && skin < playerTextures.size()) playerMaterial->mainTexture = playerTextures[skin];
}

void GamePlayScript::shoot(bool flag) {
  if (OnSHoot.handlerCount() > 0) OnSHoot.raise(flag);
}

// Levels count from 1 and children from 0, so level 3 uses child 2 of spawnPoints. The player is
// still placed when the level object is absent.
void GamePlayScript::loadLevel() {
  if (Transform* level = currentLevel(Levels)) level->gameObject().setActive(true);
  Transform* spawn = childOf(spawnPoints, GameConstants::currentLevelRow().level - 1);
  if (spawn && player) {
    player->setPosition(spawn->position());
    player->setEulerAngles(spawn->eulerAngles());
  }
}

void GamePlayScript::EnemyDeath() {
  GameConstants::enemyKillCount += 1;
  if (UIScript* hud = UIHandler.get()) hud->UpdateUIEnemyCount();
  const int target = GameConstants::currentLevelRow().enemyCount;
  // Equality opens the fire on the one death that reaches the target: with a target of 5, the
  // sixth death only updates the counter.
  if (GameConstants::enemyKillCount == target && !GameConstants::isGameOver) {
    setActive(firedamage, true);
    if (Transform* group = fireGroup(Levels)) group->gameObject().setActive(true);
  }
}

void GamePlayScript::playerDead() {
  if (GameConstants::isGameOver) return;
  // Set before the wait, so that neither a second death nor the countdown can fail the mission
  // during those five seconds.
  GameConstants::isGameOver = true;
  startRoutine(failAfterDeath());
}

Routine GamePlayScript::failAfterDeath() {
  co_await waitForSeconds(5);
  UIScript* hud = UIHandler.get();
  // A mission an objective has already won (its reward saved) is not failed by a later death.
  if (hud && !(hud->dia_success && hud->dia_success->activeSelf())) hud->Dia_Failed();
}

// The delay lets the rest of the switch, including the move of playercar, finish before P_car
// appears.
Routine GamePlayScript::showCar() {
  co_await waitForSeconds(0.1);
  setActive(P_car, true);
}

// Toggles on the counter. On the first call n is 0 and a becomes 1, so only the first block runs;
// on the next n is 1 and a becomes 2, so only the second runs and puts a back to 0.
void GamePlayScript::Change_Player() {
  const int n = a;
  a += 1;
  if (n == 0) {
    setActive(image, true);
    setActive(P_Ch, false);
    setActive(Ch_cam, false);
    setActive(Ch_Canvas, false);
    if (playercar && player) {
      // The vehicle starts 4 units above the robot, while the way back copies the position without
      // an offset.
      playercar->setPosition(player->position() + Vector3{0, 4, 0});
      playercar->setEulerAngles(player->eulerAngles());
    }
    setActive(Car_Cnvas, true);
    startRoutine(showCar());
    setActive(Car_Cam, true);
  }
  if (a == 2) {
    setActive(image, true);
    if (playercar && player) {
      player->setPosition(playercar->position());
      player->setEulerAngles(playercar->eulerAngles());
    }
    setActive(P_Ch, true);
    setActive(Ch_cam, true);
    setActive(Ch_Canvas, true);
    setActive(P_car, false);
    setActive(Car_Cnvas, false);
    setActive(Car_Cam, false);
    a = 0;
  }
}

}  // namespace quench::game

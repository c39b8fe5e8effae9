/*
 * SetUp clears the run's constants and build then creates the scene and links controller, HUD and
 * player by hand. No frame has run when a test body begins, so a test steps the harness itself
 * before it expects started components.
 */
#pragma once
// A mission scene built in code: ten levels each with a fire group and its fire effect, ten
// spawn points, a player, the HUD's dialogs and texts, a mission controller and a HUD.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/mission/GamePlayScript.h"
#include "game/mission/UIScript.h"
#include "game/state/GameConstants.h"
#include "tests/support/Harness.h"

namespace quench::game {

class MissionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The constants are shared between tests, so they are reset first; build then writes the
    // current level on top of the reset values.
    GameConstants::resetForNewRun();
    build();
  }

  void build(int level = 1) {
    GameConstants::currentLevel = level;
    // The scope lasts until build returns, so the references assigned after each addComponent are
    // in place before it closes.
    World::BuildScope scope(h.world());
    GameObject& levels = h.object("Levels");
    GameObject& spawns = h.object("spawnPoints");
    // Level i becomes child i - 1 of Levels. Its spawn point stands at x = 10 * i with a yaw of 10
    // * i degrees, so level 1 puts the player at x 10 facing 10, values the HUD tests read back.
    for (int i = 1; i <= 10; ++i) {
      GameObject& lv = h.object("Level" + std::to_string(i), &levels);
      lv.setActive(false);
      GameObject& group = h.object("FireGroup", &lv);
      group.setActive(false);
      h.object("fire", &group);
      GameObject& sp = h.object("Spawn" + std::to_string(i), &spawns);
      sp.transform().setPosition({float(i) * 10, 0, 5});
      sp.transform().setEulerAngles({0, float(i) * 10, 0});
    }
    player = &h.object("Player");
    player->setTag("Player");
    GameObject& canvas = h.object("Canvas");
    auto text = [&](const char* name) { return &h.object(name, &canvas).addComponent<Text>(); };
    auto panel = [&](const char* name, bool active) {
      GameObject& g = h.object(name, &canvas);
      g.setActive(active);
      return &g;
    };
    firedamage = panel("firedamage", false);
    hud = &canvas.addComponent<UIScript>();
    hud->btn_pause = panel("btn_pause", true);
    hud->dia_pause = panel("dia_pause", false);
    hud->dia_success = panel("dia_success", false);
    hud->dia_failed = panel("dia_failed", false);
    hud->infoDia = panel("infoDia", false);
    hud->infoText = text("infoText");
    hud->enemyCount = text("enemyCount");
    hud->enemyCount1 = text("enemyCount1");
    hud->TimeText = text("TimeText");
    hud->TimeText1 = text("TimeText1");
    controller = &h.object("GamePlay").addComponent<GamePlayScript>();
    controller->Levels = &levels.transform();
    controller->spawnPoints = &spawns.transform();
    controller->player = &player->transform();
    controller->UIHandler = hud;
    controller->firedamage = firedamage;
  }

  // Levels are counted from 1 and children from 0, so n must lie between 1 and 10. fireGroup also
  // relies on FireGroup being the first child given to a level.
  GameObject& level(int n) { return controller->Levels->child(n - 1)->gameObject(); }
  GameObject& fireGroup(int n) { return level(n).transform().child(0)->gameObject(); }
  // An unset reference counts as inactive. The object's own flag is read, so an inactive parent
  // does not change the answer.
  bool active(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
  std::string counterText() const { return hud->enemyCount->text; }

  testing::Harness h;
  // These pointers are filled by build and refer to objects living in the harness's world.
  GameObject* player = nullptr;
  GameObject* firedamage = nullptr;
  UIScript* hud = nullptr;
  GamePlayScript* controller = nullptr;
};

}  // namespace quench::game

#pragma once
// A small mission scene for the objectives: physics, the HUD with its information, success
// and failure dialogs, the player's interface tagged "PlayerUI", a player that walks in and out
// of trigger zones, and enemies switched on and off by the test.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/mission/UIScript.h"
#include "game/state/GameConstants.h"
#include "tests/support/Harness.h"

namespace quench::game {

class ObjectiveFixture : public ::testing::Test {
 protected:
  static constexpr float kDelta = 0.02f;  ///< (s) one fixed step per frame

  void SetUp() override {
    GameConstants::resetForNewRun();
    h.world().addSystem<PhysicsWorld>();
    World::BuildScope scope(h.world());
    GameObject& canvas = h.object("Canvas");
    canvas.setTag("Canvas");
    canvas.addComponent<Canvas>();
    auto panel = [&](const char* name, bool active) {
      GameObject& g = h.object(name, &canvas);
      g.setActive(active);
      return &g;
    };
    hud = &canvas.addComponent<UIScript>();
    hud->btn_pause = panel("btn_pause", true);
    hud->dia_pause = panel("dia_pause", false);
    hud->dia_success = panel("dia_success", false);
    hud->dia_failed = panel("dia_failed", false);
    hud->infoDia = panel("infoDia", false);
    hud->infoText = &h.object("infoText", &canvas).addComponent<Text>();
    playerUI = &h.object("PlayerControls");
    playerUI->setTag("PlayerUI");
    playerCanvas = &playerUI->addComponent<Canvas>();
    player = &h.object("Player");
    player->setTag("Player");
    player->transform().setPosition(kAway);
    player->addComponent<BoxCollider>();
    player->addComponent<Rigidbody>().isKinematic = true;
  }

  // An object carrying `tag`, active or not.
  GameObject& tagged(const std::string& name, const char* tag, bool active = true) {
    GameObject& g = h.object(name);
    g.setTag(tag);
    g.setActive(active);
    return g;
  }
  GameObject& enemy(const std::string& name, bool active = true) { return tagged(name, "Enemy", active); }

  // A 4 m box trigger at `position`, on a new object.
  GameObject& zone(const std::string& name, Vector3 position) {
    GameObject& g = h.object(name);
    g.transform().setPosition(position);
    auto& box = g.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
    return g;
  }
  void walkInto(const GameObject& target) {
    player->transform().setPosition(target.transform().position());
    h.frames(3, kDelta);
  }
  void walkOut() {
    player->transform().setPosition(kAway);
    h.frames(3, kDelta);
  }
  void hideInfo() { hud->infoDia->setActive(false); }

  bool succeeded() const { return hud->dia_success->activeSelf(); }
  bool failed() const { return hud->dia_failed->activeSelf(); }
  bool infoShown() const { return hud->infoDia->activeSelf(); }
  std::string info() const { return hud->infoText->text; }

  static constexpr Vector3 kAway{200, 0, 200};
  testing::Harness h;
  UIScript* hud = nullptr;
  GameObject* playerUI = nullptr;
  Canvas* playerCanvas = nullptr;
  GameObject* player = nullptr;
};

}  // namespace quench::game

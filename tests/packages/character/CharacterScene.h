#pragma once
// A headless world with physics and navigation on a 40 m floor, and short ways to put the
// kit's characters in it, for the character kit's tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "packages/character/AICharacter.h"
#include "packages/character/Health.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/support/Harness.h"

namespace quench::character::testing {

using quench::testing::kDt;

inline Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

class CharacterScene : public ::testing::Test {
 protected:
  CharacterScene() : physics(h.world().addSystem<PhysicsWorld>()), nav(h.world().addSystem<NavigationSystem>()) {
    GameObject& floor = wall("Floor", {0, -0.5f, 0}, {40, 1, 40});
    floor.addComponent<NavMeshSurface>();
  }

  // A solid box (not baked into the navigation mesh unless marked).
  GameObject& wall(const std::string& name, Vector3 centre, Vector3 size) {
    GameObject& go = h.object(name);
    go.transform().setPosition(centre);
    go.addComponent<BoxCollider>().size = size;
    return go;
  }

  // The player: tagged "Player", a 2 m capsule with its origin at the feet, a Health and the
  // kit's controller, looking along +z.
  ThirdPersonController& player(Vector3 feet = {}) {
    GameObject& go = h.object("Player");
    go.setTag("Player");
    go.transform().setPosition(feet);
    auto& cc = go.addComponent<CharacterController>();
    cc.center = {0, 1, 0};
    go.addComponent<Health>();
    return go.addComponent<ThirdPersonController>();
  }

  // An AI character: capsule collider, Health, agent (when asked) and the kit's AI.
  AICharacter& ai(Vector3 feet, bool withAgent = true, const std::string& name = "Guard") {
    GameObject& go = h.object(name);
    go.setTag("Enemy");
    go.transform().setPosition(feet);
    auto& capsule = go.addComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    go.addComponent<Health>();
    if (withAgent) go.addComponent<NavMeshAgent>().speed = 3.5f;
    return go.addComponent<AICharacter>();
  }

  // A hit as the game's enemy guns deliver it: defence ignored, from `from`.
  static DamageData hit(int value, Transform* from = nullptr) {
    DamageData d;
    d.value = value;
    d.ignoreDefense = true;
    d.sender = from;
    d.attackName = "Hit";
    return d;
  }

  // Steps frames until `done` holds or `seconds` pass; returns whether it held.
  template <class Fn>
  bool runUntil(Fn done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      h.frames(1, kDt);
      if (done()) return true;
    }
    return false;
  }

  quench::testing::Harness h;
  PhysicsWorld& physics;
  NavigationSystem& nav;
};

}  // namespace quench::character::testing

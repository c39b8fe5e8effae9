#pragma once
// A headless world with physics, and short ways to put shapes in it, for the physics tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace quench::testing {

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() : physics(h.world().addSystem<PhysicsWorld>()) {}

  // A box collider on a new object at `position`.
  BoxCollider& box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), GameObject* parent = nullptr) {
    GameObject& go = h.object(name, parent);
    go.transform().setPosition(position);
    auto& c = go.addComponent<BoxCollider>();
    c.size = size;
    return c;
  }
  SphereCollider& sphere(const std::string& name, Vector3 position, float radius = 0.5f, GameObject* parent = nullptr) {
    GameObject& go = h.object(name, parent);
    go.transform().setPosition(position);
    auto& c = go.addComponent<SphereCollider>();
    c.radius = radius;
    return c;
  }
  // A 40 m square floor whose top is at y = 0.
  BoxCollider& floor() { return box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
  // A body on the collider's object.
  Rigidbody& body(Collider& c, float mass = 1, bool gravity = true) {
    auto& rb = c.gameObject().addComponent<Rigidbody>();
    rb.mass = mass;
    rb.useGravity = gravity;
    return rb;
  }
  // `n` fixed steps, one per frame.
  void steps(int n) { h.frames(n, Time::kFixedDelta); }

  Harness h;
  PhysicsWorld& physics;
};

}  // namespace quench::testing

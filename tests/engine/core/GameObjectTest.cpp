#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

// An object's path is the names from its root down, each after a '/', whatever the names hold.
TEST(GameObjectTest, PathJoinsTheNamesFromTheRootDown) {
  struct Case {
    const char* what;
    std::vector<std::string> chain;  // root first
    std::string path;
  };
  const Case cases[] = {
      {"a root", {"Canvas"}, "/Canvas"},
      {"three levels", {"Canvas", "InfoDialog", "OkButton"}, "/Canvas/InfoDialog/OkButton"},
      {"names of different lengths", {"a", "Longer name", "b"}, "/a/Longer name/b"},
      {"an empty name keeps its place", {"Root", "", "Leaf"}, "/Root//Leaf"},
      {"an empty root", {""}, "/"},
  };
  for (const Case& c : cases) {
    testing::Harness h;
    GameObject* go = nullptr;
    for (const std::string& name : c.chain) go = &h.object(name, go);
    EXPECT_EQ(go->path(), c.path) << c.what;
  }
}

struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};
// Not a component: found only through the component that carries it.
struct Marker {
  virtual ~Marker() = default;
};
struct Marked : Other, Marker {};

// A search by type finds what a dynamic_cast would, in the objects' own order, whichever types
// were asked about before (the answer for a pair of types is kept after the first component).
TEST(GameObjectTest, ComponentSearchFindsEachTypeAndItsDerivedTypesInOrder) {
  testing::Harness h;
  GameObject& a = h.object("a");
  Derived& derived = a.addComponent<Derived>();
  Other& other = a.addComponent<Other>();
  GameObject& b = h.object("b");
  Other& otherB = b.addComponent<Other>();
  Base& base = b.addComponent<Base>();
  Marked& marked = b.addComponent<Marked>();
  GameObject& empty = h.object("empty");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first time" : "with the answers kept");
    EXPECT_EQ(a.getComponent<Base>(), &derived);
    EXPECT_EQ(a.getComponent<Derived>(), &derived);
    EXPECT_EQ(a.getComponent<Other>(), &other);
    EXPECT_EQ(a.getComponent<Behaviour>(), &derived);
    EXPECT_EQ(a.getComponent<Marked>(), nullptr);
    EXPECT_EQ(a.getComponent<Marker>(), nullptr);
    EXPECT_EQ(b.getComponent<Base>(), &base);
    EXPECT_EQ(b.getComponent<Derived>(), nullptr);
    EXPECT_EQ(b.getComponent<Other>(), &otherB);
    EXPECT_EQ(b.getComponent<Marker>(), static_cast<Marker*>(&marked));
    EXPECT_EQ(b.getComponents<Other>(), (std::vector<Other*>{&otherB, &marked}));
    EXPECT_EQ(b.getComponents<Base>(), (std::vector<Base*>{&base}));
    EXPECT_EQ(a.getComponent<Transform>(), &a.transform());
    EXPECT_EQ(empty.getComponent<Behaviour>(), nullptr);
  }

  // Once one is gone, the next of the type is found.
  Derived& later = b.addComponent<Derived>();
  h.world().destroy(base);
  h.frames(1);
  EXPECT_EQ(b.getComponent<Base>(), &later);
}

}  // namespace
}  // namespace quench

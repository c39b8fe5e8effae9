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

struct CastBase : Behaviour {};
struct CastDerived : CastBase {};
struct CastOther : Behaviour {};
// Not a component: found only through the component that carries it.
struct CastMarker {
  virtual ~CastMarker() = default;
};
struct CastMarked : CastOther, CastMarker {};

// A search by type finds what a dynamic_cast would, in the objects' own order, whichever types
// were asked about before (the answer for a pair of types is kept after the first component).
TEST(GameObjectTest, ComponentSearchFindsEachTypeAndItsDerivedTypesInOrder) {
  testing::Harness h;
  GameObject& a = h.object("a");
  CastDerived& derived = a.addComponent<CastDerived>();
  CastOther& other = a.addComponent<CastOther>();
  GameObject& b = h.object("b");
  CastOther& otherB = b.addComponent<CastOther>();
  CastBase& base = b.addComponent<CastBase>();
  CastMarked& marked = b.addComponent<CastMarked>();
  GameObject& empty = h.object("empty");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first time" : "with the answers kept");
    EXPECT_EQ(a.getComponent<CastBase>(), &derived);
    EXPECT_EQ(a.getComponent<CastDerived>(), &derived);
    EXPECT_EQ(a.getComponent<CastOther>(), &other);
    EXPECT_EQ(a.getComponent<Behaviour>(), &derived);
    EXPECT_EQ(a.getComponent<CastMarked>(), nullptr);
    EXPECT_EQ(a.getComponent<CastMarker>(), nullptr);
    EXPECT_EQ(b.getComponent<CastBase>(), &base);
    EXPECT_EQ(b.getComponent<CastDerived>(), nullptr);
    EXPECT_EQ(b.getComponent<CastOther>(), &otherB);
    EXPECT_EQ(b.getComponent<CastMarker>(), static_cast<CastMarker*>(&marked));
    EXPECT_EQ(b.getComponents<CastOther>(), (std::vector<CastOther*>{&otherB, &marked}));
    EXPECT_EQ(b.getComponents<CastBase>(), (std::vector<CastBase*>{&base}));
    EXPECT_EQ(a.getComponent<Transform>(), &a.transform());
    EXPECT_EQ(empty.getComponent<Behaviour>(), nullptr);
  }

  // Once one is gone, the next of the type is found.
  CastDerived& later = b.addComponent<CastDerived>();
  h.world().destroy(base);
  h.frames(1);
  EXPECT_EQ(b.getComponent<CastBase>(), &later);
}

}  // namespace
}  // namespace quench

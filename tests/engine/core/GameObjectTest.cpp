#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace quench

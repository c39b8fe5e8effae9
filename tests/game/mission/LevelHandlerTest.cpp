#include "game/mission/LevelHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "packages/character/AICharacter.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(LevelHandlerTest, TheFlagsPickOneSetAndEverythingElseEndsInactive) {
  struct Case {
    const char* name;
    bool shooting, fighting;
    bool gunActive, fistsActive, sharedActive;
  };
  // "Shared" stands in both sets: it ends as the chosen set has it.
  const Case cases[] = {
      {"shooting", true, false, true, false, true},
      {"fighting", false, true, false, true, true},
      {"both flags: shooting wins", true, true, true, false, true},
      {"neither", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h;
    GameObject& gun = h.object("GunControls");
    GameObject& fists = h.object("FightControls");
    GameObject& shared = h.object("Shared");
    fists.setActive(c.shooting);  // start from the opposite of what is wanted
    gun.setActive(!c.shooting);
    auto& handler = h.object("LevelHandler").addComponent<LevelHandler>();
    handler.shootingData = {&gun, &shared};
    handler.fightingData = {&shared, &fists};
    handler.isShootingLevel = c.shooting;
    handler.isFightingLevel = c.fighting;
    h.frames(1);
    EXPECT_EQ(gun.activeSelf(), c.gunActive);
    EXPECT_EQ(fists.activeSelf(), c.fistsActive);
    EXPECT_EQ(shared.activeSelf(), c.sharedActive);
  }
}

TEST(LevelHandlerTest, EmptySetsAndEmptyEntriesChangeNothing) {
  testing::Harness h;
  GameObject& other = h.object("Other");
  auto& handler = h.object("LevelHandler").addComponent<LevelHandler>();
  handler.isShootingLevel = true;
  handler.fightingData = {nullptr};
  h.frames(2);
  EXPECT_TRUE(other.activeSelf());
  EXPECT_FALSE(h.log().hasErrors());
}

TEST(LevelHandlerTest, DisableAIByNameStopsTheActiveAIBelowItAfterTwoRealSeconds) {
  testing::Harness h;
  GameObject& handlerObject = h.object("LevelHandler");
  auto& handler = handlerObject.addComponent<LevelHandler>();
  auto& near = h.object("Guard", &handlerObject).addComponent<character::AICharacter>();
  GameObject& benched = h.object("Benched", &handlerObject);
  auto& resting = benched.addComponent<character::AICharacter>();
  benched.setActive(false);
  auto& elsewhere = h.object("Elsewhere").addComponent<character::AICharacter>();
  h.frames(1);
  handler.invoke("disableAI", 0);
  h.frames(1);
  h.time().timeScale = 0;  // real time: a paused game still counts it
  h.seconds(1.8);
  EXPECT_TRUE(near.enabled());
  h.seconds(0.4);
  EXPECT_FALSE(near.enabled());
  EXPECT_TRUE(resting.enabled()) << "inactive descendants are left alone";
  EXPECT_TRUE(elsewhere.enabled()) << "only the handler's own tree";
}

// The mission scene as generated: each level's handler, and the prison's take-over.
class MissionSceneLevels : public ::testing::Test {
 protected:
  MissionSceneLevels() {
    AssetDatabase assets(AssetDatabase::defaultRoot());
    scene = nlohmann::json::parse(assets.readText("scenes/GamePlay.json"));
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                               const std::string& parent) {
      const std::string path = parent + "/" + o.value("name", "");
      objects[path] = &o;
      // value() would hand back copies: the map keeps pointers into the scene itself.
      if (o.contains("children"))
        for (const auto& child : o["children"]) walk(child, path);
    };
    for (const auto& root : scene["objects"]) walk(root, "");
  }
  const nlohmann::json* fieldsOf(const std::string& path, const std::string& type) const {
    auto it = objects.find(path);
    if (it == objects.end()) return nullptr;
    const nlohmann::json& o = *it->second;
    if (!o.contains("components")) return nullptr;
    for (const auto& c : o["components"])
      if (c.value("type", "") == type) return c.contains("fields") ? &c["fields"] : &kNoFields;
    return nullptr;
  }
  static std::set<std::string> set(const nlohmann::json& list) {
    std::set<std::string> out;
    for (const auto& e : list) out.insert(e.get<std::string>());
    return out;
  }

  static inline const nlohmann::json kNoFields = nlohmann::json::object();
  nlohmann::json scene;
  std::map<std::string, const nlohmann::json*> objects;
};

TEST_F(MissionSceneLevels, EveryLevelChoosesItsSetAndEverySetNamesObjectsOfTheScene) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const nlohmann::json* handler = fieldsOf("/Levels/Level" + std::to_string(n), "LevelHandler");
    ASSERT_NE(handler, nullptr);
    for (const char* list : {"shootingData", "fightingData"})
      for (const std::string& path : set(handler->at(list))) EXPECT_TRUE(objects.count(path)) << list << ": " << path;
    // The robot is the shooting set; only the prison opens without it.
    EXPECT_TRUE(set(handler->at("shootingData")).count("/Player"));
    EXPECT_EQ(handler->value("isShootingLevel", false), n != 7);
    EXPECT_EQ(handler->value("isFightingLevel", false), n == 7);
  }
}

// The handler switches off what the take-over switches on, and on what it switches off: the
// stand-in and his camera play the opening, the robot and its camera come with the take-over.
TEST_F(MissionSceneLevels, ThePrisonOpensOnTheStandInAndTheTakeOverHandsBackTheRobot) {
  const nlohmann::json* handler = fieldsOf("/Levels/Level7", "LevelHandler");
  const nlohmann::json* cell = fieldsOf("/Levels/Level7/CellTrigger", "ActivatePrisoner");
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(cell, nullptr);
  const std::set<std::string> opening = set(handler->at("fightingData"));
  const std::set<std::string> robot = set(handler->at("shootingData"));
  EXPECT_EQ(opening, (std::set<std::string>{cell->at("fakePrisoner"), cell->at("fakePrisonerCam")}));
  EXPECT_TRUE(robot.count(cell->at("prisoner")) && robot.count(cell->at("prisonerCam")));
  const nlohmann::json* controller = fieldsOf("/GamePlay", "GamePlayScript");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(cell->at("prisoner"), controller->at("player"));
  EXPECT_EQ(cell->at("prisonerCam"), controller->at("Ch_cam"));
  // The canvases it hides: the touch controls (a canvas of their own) and the HUD.
  EXPECT_NE(fieldsOf(cell->at("mobileCanvas"), "Canvas"), nullptr);
  EXPECT_NE(fieldsOf(cell->at("uiCanvas"), "UIScript"), nullptr);
  // The stand-in carries the player's tag until then, so the warden comes to him.
  EXPECT_EQ(objects.at(cell->at("fakePrisoner"))->value("tag", ""), "Player");
}

}  // namespace
}  // namespace quench::game

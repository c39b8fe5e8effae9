/*
 * Checks three agreements the game's set-up depends on: which launch options are refused and with
 * what message, that the mission scene holds as many player textures as there are robot skins, and
 * that canvases draw over legacy GUI text. The first two meet in kRobotSkins, which is both the
 * upper limit for --robot and the size the scene's list must have.
 */
#include "game/GameSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/gui/GuiText.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "engine/shell/LaunchOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"
#include <nlohmann/json.hpp>

namespace quench::game {
namespace {

TEST(GameSetupTest, LevelAndRobotOutsideTheirRangeRefuseTheRun) {
  // The expected texts spell out 4 and 5, so they hold only while kRobotSkins is 4; a change in
  // the number of skins has to reach these strings too.
  struct Case {
    std::optional<int> level, robot;
    const char* message;  // empty: accepted
  } cases[] = {
      {std::nullopt, std::nullopt, ""},
      {1, 1, ""},
      {10, kRobotSkins, ""},
      {11, std::nullopt, "--level 11 is not a mission; give one from 1 to 10"},
      {0, std::nullopt, "--level 0 is not a mission; give one from 1 to 10"},
      {std::nullopt, 1000000, "--robot 1000000 is not a robot skin; give one from 1 to 4"},
      {std::nullopt, kRobotSkins + 1, "--robot 5 is not a robot skin; give one from 1 to 4"},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    o.level = c.level;
    o.robot = c.robot;
    EXPECT_EQ(checkLaunchOptions(o), c.message);
  }
}

// The range --robot is checked against is the mission scene's own list of skins.
TEST(GameSetupTest, TheMissionSceneCarriesOneTextureForEachRobotSkin) {
  AssetDatabase assets(AssetDatabase::defaultRoot());
  const nlohmann::json scene = nlohmann::json::parse(assets.readText("scenes/GamePlay.json"));
  // Stays -1 if no object carries the list, so a missing component fails the comparison.
  int found = -1;
  // A std::function, because the lambda has to call itself by name for the children.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    // An object without the key counts as having an empty list.
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "GamePlayScript" && c.contains("fields") && c["fields"].contains("playerTextures"))
        found = static_cast<int>(c["fields"]["playerTextures"].size());
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& root : scene["objects"]) walk(root);
  EXPECT_EQ(found, kRobotSkins);
}

// The mission's loading screen and dialogs are canvases: they must cover the HUD's legacy
// heat number, which the engine draws in its GUI system.
TEST(GameSetupTest, CanvasesCoverTheLegacyScreenTexts) {
  testing::Harness h;
  RecordingPainter painter;
  h.world().addSystem<Screen>().setPainter(&painter);
  installEngineSystems(h.world(), false);
  h.object("Heat").addComponent<GuiText>().text = "100";
  GameObject& canvas = h.object("Canvas");
  canvas.addComponent<Canvas>();
  h.object("LoadingScreen", &canvas).addComponent<RectTransform>();
  canvas.transform().child(0)->gameObject().addComponent<Image>();
  h.frames(1);
  // Calls are recorded in drawing order and a later one covers an earlier one, so the text has to
  // come first. The canvas object has no image of its own, which leaves two calls.
  const auto& calls = painter.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "100");
  EXPECT_EQ(calls[1].kind, RecordingPainter::Kind::Image) << "the canvas is drawn over the text";
}

}  // namespace
}  // namespace quench::game

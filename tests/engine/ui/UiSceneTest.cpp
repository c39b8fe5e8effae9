/*
 * Parses a scene from JSON text, builds it into the fixture's world and taps its button, to show
 * that field values, enum names and call bindings written as text reach the live components. The
 * log is checked right after the build, before objects are looked up by path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

class UiSceneTest : public UiFixture {};

// The UI as a scene file sets it up: the described fields, the call bindings by path, the
// enum names, then a finger on the screen.
TEST_F(UiSceneTest, AButtonFromASceneFileCallsWhatTheFileBindsItTo) {
  // The scene names no asset, so any directory will do as the database's root.
  AssetDatabase assets(std::filesystem::temp_directory_path());
  SceneParser parser(assets);
  const SceneData data = parser.parseScene(R"({
    "type": "scene", "name": "Menu",
    "objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas",
       "components": [{"type": "RectTransform"},
                      {"type": "Canvas", "fields": {"sortingOrder": 1, "matchWidthOrHeight": 1}}],
       "children": [
         {"name": "Level3",
          "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                 "anchoredPosition": [-10, 10], "sizeDelta": [200, 100]}},
            {"type": "Image", "fields": {"color": [1, 0, 0, 1], "type": "Filled", "fillMethod": "Radial360",
                                         "fillAmount": 0.5}},
            {"type": "Button", "fields": {"onClick": {"target": "/Menu", "component": "UiProbe",
                                                      "method": "WithInt", "int": 3},
                                          "onPressed": {"target": "/Menu", "method": "FireOn"}}}
          ]}
       ]}
    ]
  })",
                                           "scenes/menu.json");
  SceneBuilder::build(h.world(), data);
  // The message is put together only when the check fails, so front() is not called on an empty
  // log.
  ASSERT_FALSE(h.log().hasErrors()) << h.log().lines().front().text;
  GameObject* level = h.world().findByPath("/Canvas/Level3");
  ASSERT_NE(level, nullptr);
  const Image& image = *level->getComponent<Image>();
  EXPECT_EQ(image.type, ImageType::Filled);
  EXPECT_EQ(image.fillMethod, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);

  // At 1600x900 the canvas scales by 1.25: the button's lower-right corner is 12.5 px in.
  setScreen(1600, 900);
  // 900 / 720 = 1.25 makes the size 250x125 and the margin 12.5, so the left edge is at 1600 -
  // 12.5 - 250 = 1337.5.
  EXPECT_EQ(level->getComponent<RectTransform>()->pixelRect(), (Rect{1337.5f, 12.5f, 250, 125}));
  tapAt({1500, 50});
  // The press calls FireOn, bound without a component name; the click on release passes the 3
  // given in the file.
  EXPECT_EQ(h.world().findByPath("/Menu")->getComponent<UiProbe>()->calls,
            (std::vector<std::string>{"FireOn()", "WithInt(3)"}));
}

}  // namespace
}  // namespace quench::testing

#include "engine/platform/InputBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/SdlInputMapper.h"

namespace quench {
namespace {

namespace fs = std::filesystem;

class InputBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quench-input-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  LogCapture log;
};

TEST_F(InputBindingsTest, MissingFileGetsTheDefaultsWrittenAndReadBack) {
  const fs::path file = dir / "input.json";
  InputBindings first = InputBindings::loadOrCreate(file);
  ASSERT_TRUE(fs::exists(file));
  InputBindings again = InputBindings::loadOrCreate(file);
  EXPECT_EQ(again.toJson(), InputBindings::defaults().toJson());
  EXPECT_EQ(first.toJson(), again.toJson());
  EXPECT_FALSE(log.hasErrors());
}

TEST_F(InputBindingsTest, RemappedKeysAndButtonsTakeEffect) {
  auto j = nlohmann::json::parse(R"({
    "buttons": {"Fire1": {"keys": ["space"], "mouse": [], "pad": ["x"]}, "Jump": {"keys": ["Left Alt"]}},
    "axes": {"Vertical": {"positive": ["i"], "negative": ["k"], "pad": "righty", "invertPad": true}},
    "remap": {"z": "w"},
    "mouseSensitivity": 0.5
  })");
  InputBindings b = InputBindings::fromJson(j, "test");
  EXPECT_FALSE(log.hasErrors());
  Input input;
  SdlInputMapper mapper(input, b);
  auto key = [&](SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    mapper.handle(e);
  };
  key(SDL_SCANCODE_SPACE, true);
  key(SDL_SCANCODE_LALT, true);
  key(SDL_SCANCODE_I, true);
  key(SDL_SCANCODE_Z, true);
  key(SDL_SCANCODE_LCTRL, true);
  input.beginFrame();
  EXPECT_TRUE(input.getButton("Fire1"));
  EXPECT_TRUE(input.getButton("Jump"));
  EXPECT_EQ(input.getAxis("Vertical"), 1);
  EXPECT_TRUE(input.getKey(Key::W));  // the physical Z reports W
  EXPECT_FALSE(input.getKey(Key::Z));
  EXPECT_EQ(input.getAxis("Horizontal"), 0);  // the axes section replaced the defaults
  // Left ctrl no longer fires.
  key(SDL_SCANCODE_SPACE, false);
  input.beginFrame();
  EXPECT_FALSE(input.getButton("Fire1"));
}

TEST_F(InputBindingsTest, BadEntriesAreNamedAndLeftOut) {
  auto j = nlohmann::json::parse(R"({
    "buttons": {"Fire1": {"keys": ["left ctrl", "no such key", 7], "mouse": [0, 9], "pad": ["a", "zz"]}},
    "axes": {"Horizontal": {"positive": ["d"], "pad": "sideways"}},
    "mouseSensitivity": "fast"
  })");
  InputBindings b = InputBindings::fromJson(j, "input.json");
  EXPECT_EQ(b.buttons["Fire1"].keys, std::vector<SDL_Scancode>{SDL_SCANCODE_LCTRL});
  EXPECT_EQ(b.buttons["Fire1"].mouse, std::vector<int>{0});
  EXPECT_EQ(b.buttons["Fire1"].pad.size(), 1u);
  EXPECT_EQ(b.axes["Horizontal"].pad, SDL_CONTROLLER_AXIS_INVALID);
  EXPECT_FLOAT_EQ(b.mouseSensitivity, InputBindings::defaults().mouseSensitivity);
  for (const char* where : {"input.json at /buttons/Fire1/keys/1: unknown key 'no such key'", "/buttons/Fire1/keys/2",
                            "/buttons/Fire1/mouse/1", "/buttons/Fire1/pad/1", "/axes/Horizontal/pad",
                            "/mouseSensitivity"})
    EXPECT_TRUE(log.containsSubstring(where)) << where;
}

TEST_F(InputBindingsTest, BrokenFileKeepsTheDefaultsAndIsLeftAlone) {
  const fs::path file = dir / "input.json";
  std::ofstream(file) << "{ \"buttons\": ";
  InputBindings b = InputBindings::loadOrCreate(file);
  EXPECT_EQ(b.toJson(), InputBindings::defaults().toJson());
  EXPECT_TRUE(log.containsSubstring("is not valid JSON"));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{ \"buttons\": ");
}

}  // namespace
}  // namespace quench

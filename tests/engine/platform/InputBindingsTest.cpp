/*
 * Checks how key, mouse, pad and axis bindings are read from JSON, and what survives when part of
 * the input is bad. The tests enter at three levels: loadOrCreate takes a path, parse takes text,
 * and fromJson takes a parsed document plus a name that its error lines carry. Whole results are
 * compared with defaults() through toJson, and a LogCapture holds the log lines they are checked
 * against. One test also passes bindings through SdlInputMapper into Input, so a remap is seen as
 * held buttons and axes rather than as stored data.
 */
#include "engine/platform/InputBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlInputMapper.h"

namespace quench {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory named after the process id and the test, so test processes
// running side by side do not share files.
class InputBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quench-input-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an aborted run with the same process id could still hold an input.json,
    // and the missing-file test would then load it instead of creating one.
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
  // The first call had no file to read, so only this second call proves that the written text
  // parses back to the same bindings.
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
  // Left ctrl stays down to the end of the test. Fire1 is bound to space here, so the later
  // release of space has to let the button go although ctrl is still held.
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
    "mouseSensitivity": "fast",
    "padKeys": {"y": "t", "zz": "p", "x": "no such key"}
  })");
  InputBindings b = InputBindings::fromJson(j, "input.json");
  // A bad element costs only itself: of three keys the unknown name and the number 7 are dropped,
  // and the first stays bound.
  EXPECT_EQ(b.buttons["Fire1"].keys, std::vector<SDL_Scancode>{SDL_SCANCODE_LCTRL});
  EXPECT_EQ(b.buttons["Fire1"].mouse, std::vector<int>{0});
  EXPECT_EQ(b.buttons["Fire1"].pad.size(), 1u);
  EXPECT_EQ(b.axes["Horizontal"].pad, SDL_CONTROLLER_AXIS_INVALID);
  EXPECT_FLOAT_EQ(b.mouseSensitivity, InputBindings::defaults().mouseSensitivity);
  // The defaults tie Y to P and also map other pad buttons. Exactly one entry here shows that a
  // padKeys section replaces them all, even when two of its three entries are unusable.
  EXPECT_EQ(b.padKeys, (std::map<SDL_GameControllerButton, Key>{{SDL_CONTROLLER_BUTTON_Y, Key::T}}));
  // Each path counts positions in the file's array, not in the list that was kept: 7 is reported
  // as keys/2 although only one key survived.
  for (const char* where : {"input.json at /buttons/Fire1/keys/1: unknown key 'no such key'", "/buttons/Fire1/keys/2",
                            "/buttons/Fire1/mouse/1", "/buttons/Fire1/pad/1", "/axes/Horizontal/pad",
                            "/mouseSensitivity", "/padKeys/zz", "/padKeys/x"})
    EXPECT_TRUE(log.containsSubstring(where)) << where;
}

TEST_F(InputBindingsTest, BrokenFileKeepsTheDefaultsAndIsLeftAlone) {
  const fs::path file = dir / "input.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadOrCreate opens it.
  std::ofstream(file) << "{ \"buttons\": ";
  InputBindings b = InputBindings::loadOrCreate(file);
  EXPECT_EQ(b.toJson(), InputBindings::defaults().toJson());
  EXPECT_TRUE(log.containsSubstring("is not valid JSON"));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{ \"buttons\": ");
}

// Text no bindings file should hold: one error line, the defaults, and the file left alone.
struct UnusableText {
  // Becomes part of the gtest test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  const char* problem;
};
// gtest finds this by argument-dependent lookup and prints the short name in place of the struct's
// raw bytes.
void PrintTo(const UnusableText& c, std::ostream* os) { *os << c.name; }

const UnusableText kUnusableTexts[] = {
    {"NumberBeyondDouble", R"({"deadZone": 1e400})", "number overflow"},
    {"DeeplyNested", "{\"buttons\": " + std::string(20000, '[') + std::string(20000, ']') + "}", "nested more than"},
    {"KeyTwice", R"({"deadZone": 0.1, "deadZone": 0.5})", "\"deadZone\" appears twice"},
};

class UnusableBindingsText : public ::testing::TestWithParam<UnusableText> {};

TEST_P(UnusableBindingsText, IsOneErrorLineAndTheDefaults) {
  LogCapture log;
  const InputBindings b = InputBindings::parse(GetParam().text, "input.json");
  EXPECT_EQ(b.toJson(), InputBindings::defaults().toJson());
  // Fatal on purpose: the failure messages below index lines()[0], which needs at least one line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsSubstring(GetParam().problem)) << log.lines()[0].text;
  EXPECT_TRUE(log.containsSubstring("input.json")) << log.lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableBindingsText, ::testing::ValuesIn(kUnusableTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputBindingsTest, NumbersAFloatCannotHoldAreLeftOut) {
  // 1e300 fits a double but not a float, whose limit is about 3.4e38. Only that entry falls back
  // to its default while deadZone keeps 0.25; 1e400 above does not even fit a double and costs the
  // whole text.
  const InputBindings b = InputBindings::parse(R"({"mouseSensitivity": 1e300, "deadZone": 0.25})", "input.json");
  EXPECT_FLOAT_EQ(b.mouseSensitivity, InputBindings::defaults().mouseSensitivity);
  EXPECT_FLOAT_EQ(b.deadZone, 0.25f);
  EXPECT_TRUE(log.containsSubstring("/mouseSensitivity"));
}

TEST_F(InputBindingsTest, WhatIsNotAPlainFileIsNeitherReadNorReplaced) {
  const fs::path fifo = dir / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path folder = dir / "folder.json";
  fs::create_directory(folder);
  for (const fs::path& file : {fifo, folder}) {
    // A fresh capture for each path, so the count of one line below covers this file alone.
    LogCapture capture;
    const InputBindings b = InputBindings::loadOrCreate(file);  // a FIFO must not block
    EXPECT_EQ(b.toJson(), InputBindings::defaults().toJson());
    ASSERT_EQ(capture.lines().size(), 1u) << file;
    EXPECT_TRUE(capture.containsSubstring("not a regular file")) << capture.lines()[0].text;
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace quench

/*
 * Checks how a vector of command-line arguments becomes launch options. Each test hands arguments
 * to the static parse and looks at the result, which holds either filled options or an error text.
 * Good input is compared field by field, bad input by its exact message, so rewording an error in
 * the parser means changing the table here too. The tests share no state and can run in any order.
 * The last one checks that the usage text mentions the flags.
 */
#include "engine/shell/LaunchOptions.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

using Args = std::vector<std::string>;

TEST(LaunchOptionsTest, EveryFlagLandsInItsField) {
  // Both ways of giving a value are mixed on purpose: most flags take the next argument, while
  // --robot=2 carries its value after an equals sign. "Main Menu" is one argument, so its space
  // must survive.
  auto p = LaunchOptions::parse({"--headless", "--scene", "Main Menu", "--level", "3", "--robot=2", "--data-dir", "/tmp/q",
                                 "--assets", "/tmp/a", "--seed", "18446744073709551615", "--frames", "120", "--delta",
                                 "0.02", "--script", "s.txt", "--dump-state", "out.json"});
  // An assert, not an expect, because the next line dereferences the optional; the parser's own
  // message is printed if it is empty.
  ASSERT_TRUE(p.options) << p.error;
  const LaunchOptions& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Main Menu");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.robot, 2);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/q"));
  EXPECT_EQ(o.assetsDir, std::filesystem::path("/tmp/a"));
  // 18446744073709551615 is 2^64 - 1, the largest seed. Reading it through a signed 64-bit integer
  // or a double would not give this value back.
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.delta, 0.02f);
  EXPECT_EQ(o.script, std::filesystem::path("s.txt"));
  EXPECT_EQ(o.dumpState, std::filesystem::path("out.json"));
  EXPECT_FALSE(o.checkScenes);
}

TEST(LaunchOptionsTest, DefaultsAndTheCheckerWithAndWithoutFiles) {
  auto none = LaunchOptions::parse({});
  ASSERT_TRUE(none.options);
  EXPECT_FALSE(none.options->headless);
  EXPECT_EQ(none.options->scene, "");
  EXPECT_FLOAT_EQ(none.options->delta, 1.0f / 60.0f);
  EXPECT_EQ(none.options->seed, 1u);
  // Frames and level are optional, so "not given" stays distinct from a given 0, which the error
  // text for --frames allows as a frame count.
  EXPECT_FALSE(none.options->frames);
  EXPECT_FALSE(none.options->level);

  auto all = LaunchOptions::parse({"--check-scenes"});
  ASSERT_TRUE(all.options);
  EXPECT_TRUE(all.options->checkScenes);
  EXPECT_TRUE(all.options->checkFiles.empty());
  // Bare words after --check-scenes are collected as files until the next flag, so --headless
  // still sets its own field. Without --check-scenes in front, a bare word is an error, as the
  // "scene" case of the next test shows.
  auto some = LaunchOptions::parse({"--check-scenes", "scenes/a.json", "b.json", "--headless"});
  ASSERT_TRUE(some.options);
  EXPECT_EQ(some.options->checkFiles, (Args{"scenes/a.json", "b.json"}));
  EXPECT_TRUE(some.options->headless);
  EXPECT_TRUE(LaunchOptions::parse({"-h"}).options->help);
  EXPECT_TRUE(LaunchOptions::parse({"--version"}).options->version);
}

TEST(LaunchOptionsTest, BadFlagsAndValuesGiveOneLine) {
  // The whole message is compared, including the rejected text. "--scene" followed by "--headless"
  // must report a missing value instead of taking the flag as a scene name, while "--scene=" has a
  // value that is empty and so gets a different message.
  struct Case {
    Args args;
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown flag '--fly'; see quench --help"},
      {{"-x"}, "unknown flag '-x'; see quench --help"},
      {{"scene"}, "unexpected argument 'scene' (flags start with --); see quench --help"},
      {{"--scene"}, "--scene needs a value (NAME|INDEX); see quench --help"},
      {{"--scene", "--headless"}, "--scene needs a value (NAME|INDEX); see quench --help"},
      {{"--scene="}, "--scene needs a scene name or build index; see quench --help"},
      {{"--level", "0"}, "--level needs a whole number from 1 up, got '0'; see quench --help"},
      {{"--robot", "two"}, "--robot needs a whole number from 1 up, got 'two'; see quench --help"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 up, got '-1'; see quench --help"},
      {{"--frames", "1e3"}, "--frames needs a whole number of frames from 0 up, got '1e3'; see quench --help"},
      {{"--delta", "0"}, "--delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got '0'; see quench --help"},
      {{"--delta", "0.5"}, "--delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got '0.5'; see quench --help"},
      {{"--delta", "nan"}, "--delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got 'nan'; see quench --help"},
      // Above 0, but 0 as a float: a headless clock that never moves.
      {{"--delta", "1e-50"}, "--delta needs seconds from 0.0001 to 1/3 (longer frames are clamped), got '1e-50'; see quench --help"},
      {{"--data-dir="}, "--data-dir needs a path, got an empty one; see quench --help"},
      {{"--headless=yes"}, "--headless takes no value; see quench --help"},
      {{"--frames", "2", "--frames", "3"}, "--frames is given twice; see quench --help"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    // Names the arguments of the failing case, since the checks below share the same lines for the
    // whole table.
    SCOPED_TRACE(joined);
    auto p = LaunchOptions::parse(c.args);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
  }
}

TEST(LaunchOptionsTest, UsageListsEveryFlag) {
  const std::string usage = LaunchOptions::usage();
  for (const char* flag : {"--headless", "--scene", "--level", "--robot", "--data-dir", "--seed", "--frames", "--delta",
                           "--check-scenes", "--script", "--dump-state", "--help", "--version"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace quench

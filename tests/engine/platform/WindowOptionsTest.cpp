/*
 * Checks the parsing of the window-related command line flags, one parseFlag call at a time. A
 * call answers Taken, NotMine for a flag that belongs to someone else, or Error with a message
 * that tells the user what was expected.
 */
#include "engine/platform/WindowOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quench {
namespace {

// Parses `args` as a command line; returns the result of the first flag.
WindowOptions::Parse parse(std::vector<std::string> args, WindowOptions& o, std::string& error, int* next = nullptr) {
  // argv[0] is the program name, so parsing starts at index 1. The other entries point into
  // `args`, which lives until this function returns.
  std::vector<char*> argv{const_cast<char*>("quench")};
  for (auto& a : args) argv.push_back(a.data());
  int i = 1;
  auto r = o.parseFlag(static_cast<int>(argv.size()), argv.data(), i, error);
  if (next) *next = i;
  return r;
}

TEST(WindowOptionsTest, ReadsTheWindowFlags) {
  WindowOptions o;
  std::string error;
  int next = 0;
  EXPECT_EQ(parse({"--size", "800x600", "--x"}, o, error, &next), WindowOptions::Parse::Taken);
  // argv is quench, --size, 800x600, --x, so index 2 is the value itself, and a caller that then
  // steps by one reaches --x. In the --size=1024x768 form below, flag and value share a word and
  // the index stays at 1.
  EXPECT_EQ(next, 2);  // past the value
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(parse({"--fullscreen"}, o, error), WindowOptions::Parse::Taken);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(parse({"--no-sound"}, o, error), WindowOptions::Parse::Taken);
  EXPECT_FALSE(o.sound);
  EXPECT_EQ(parse({"--screenshot", "out/shot.png"}, o, error), WindowOptions::Parse::Taken);
  EXPECT_EQ(o.screenshotFile, "out/shot.png");
  EXPECT_EQ(parse({"--benchmark", "600"}, o, error), WindowOptions::Parse::Taken);
  EXPECT_EQ(o.benchmarkFrames, 600);
  EXPECT_EQ(parse({"--size=1024x768"}, o, error, &next), WindowOptions::Parse::Taken);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(parse({"--headless"}, o, error), WindowOptions::Parse::NotMine);
  EXPECT_EQ(parse({"--scene=Demo"}, o, error), WindowOptions::Parse::NotMine);
}

TEST(WindowOptionsTest, BadValuesSayWhatIsExpected) {
  struct Case {
    std::vector<std::string> args;
    const char* hint;
  };
  // A following flag is not swallowed as a value: "--screenshot --frames" fails just like
  // "--screenshot" alone.
  const Case cases[] = {
      {{"--size", "800"}, "WIDTHxHEIGHT"},    {{"--size", "10x10"}, "64 to 16384"},
      {{"--size", "axb"}, "--size 1280x720"}, {{"--size"}, "got ''"},
      {{"--benchmark", "0"}, "at least 1"},   {{"--benchmark", "ten"}, "got 'ten'"},
      {{"--screenshot"}, "PNG file"},         {{"--screenshot", "--frames"}, "PNG file"},
      {{"--fullscreen=yes"}, "takes no value"},
  };
  for (const Case& c : cases) {
    WindowOptions o;
    std::string error;
    EXPECT_EQ(parse(c.args, o, error), WindowOptions::Parse::Error) << c.args[0];
    EXPECT_NE(error.find(c.hint), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quench

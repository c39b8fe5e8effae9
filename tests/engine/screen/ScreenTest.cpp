#include "engine/screen/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quench {
namespace {

// What is left for the UI once something keeps strips along the edges covered.
TEST(ScreenTest, TheSafeAreaIsTheScreenWithoutItsInsetsWhichStayWithinHalfTheHeight) {
  struct Case {
    const char* name;
    float top, bottom;
    Rect expected;  ///< origin bottom-left
  };
  const Case cases[] = {
      {"none", 0, 0, {0, 0, 800, 480}},
      {"a top banner", 50, 0, {0, 0, 800, 430}},
      {"a bottom banner", 0, 32, {0, 32, 800, 448}},
      {"both", 50, 32, {0, 32, 800, 398}},
      {"more than half is half", 400, 0, {0, 0, 800, 240}},
      {"below zero is none", -10, -1, {0, 0, 800, 480}},
      {"not a number is none", std::nanf(""), 0, {0, 0, 800, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.setSize(800, 480);
    s.setInsets(c.top, c.bottom);
    EXPECT_EQ(s.safeArea(), c.expected);
  }
}

}  // namespace
}  // namespace quench

/*
 * Counts the frames a light stays lit before its timeout runs out, then re-enables the object to
 * show that it remains dark.
 */
#include "game/utilities/light_delete.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(LightDeleteTest, ShinesWhileTheTimeLastsThenStaysDark) {
  struct Case {
    float timeout;
    int litFrames;  ///< at 0.03 s a frame
  };
  // From 0.5: lit while timeout > 0.1 before the frame: 0.5, 0.47 ... 0.11 (14 frames, about 0.4 s).
  for (const Case& c : {Case{0.5f, 14}, Case{0.1f, 0}, Case{0.0f, 0}, Case{0.12f, 1}}) {
    SCOPED_TRACE(c.timeout);
    testing::Harness h;
    GameObject& g = h.object("Flash");
    auto& light = g.addComponent<Light>();
    // Neither 15 nor 0, so a first frame that left the range alone would fail.
    light.range = 3;
    auto& flash = g.addComponent<light_delete>();
    flash.timeout = c.timeout;
    flash.Light = &light;
    int lit = 0;
    // 30 frames cover 0.9 s, past the longest timeout of 0.5 s, so darkness is checked as well.
    for (int i = 0; i < 30; ++i) {
      h.frames(1, 0.03f);
      if (light.range == 15) ++lit;
      else EXPECT_EQ(light.range, 0);
    }
    EXPECT_EQ(lit, c.litFrames);
    g.setActive(false);
    g.setActive(true);
    h.frames(1, 0.03f);
    EXPECT_EQ(light.range, 0) << "the time is never given back";
  }
}

}  // namespace
}  // namespace quench::game

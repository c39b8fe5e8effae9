/*
 * Checks that RecordingPainter keeps its calls as readable data in call order, and measures text
 * by a fixed rule.
 */
#include "engine/render/RecordingPainter.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

TEST(RecordingPainterTest, MeasuresTextByCodePointsAndLines) {
  RecordingPainter p;
  struct Case {
    const char* text;
    Vector2 size;  ///< at 20 px
  };
  for (Case c : {Case{"", {0, 0}}, Case{"abcd", {40, 20}}, Case{"ab\nabcdef", {60, 40}}, Case{"d\xC3\xA9j\xC3\xA0", {40, 20}},
                 Case{"x\n", {10, 40}}})
    EXPECT_EQ(p.measureText(c.text, 20, nullptr), c.size) << c.text;
}

TEST(RecordingPainterTest, KeepsEveryCallInOrder) {
  RecordingPainter p({640, 480});
  Texture t;
  p.drawImage({1, 2, 3, 4}, &t, {0, 0, 1, 1}, Color::red());
  p.pushClip({0, 0, 10, 10});
  p.drawText({5, 5, 100, 20}, "Score", 18, Color::white(), TextAlign::MiddleCenter, nullptr);
  p.popClip();
  p.drawTriangles({{}, {}, {}}, nullptr);
  ASSERT_EQ(p.calls().size(), 5u);
  EXPECT_EQ(p.calls()[0].kind, RecordingPainter::Kind::Image);
  EXPECT_EQ(p.calls()[0].texture, &t);
  EXPECT_EQ(p.calls()[1].kind, RecordingPainter::Kind::PushClip);
  EXPECT_EQ(p.calls()[2].align, TextAlign::MiddleCenter);
  EXPECT_EQ(p.calls()[4].vertices.size(), 3u);
  EXPECT_EQ(p.texts(), std::vector<std::string>{"Score"});
  EXPECT_EQ(p.screenSize(), Vector2(640, 480));
  p.clear();
  EXPECT_TRUE(p.calls().empty());
}

}  // namespace
}  // namespace quench

/*
 * Drives a ScrollRect through the simulated input and the frame loop, and reads the outcome from
 * the content's anchored position, the calls a UiProbe records and the painter's calls. The list
 * is 400 units taller than its view, so the vertical position runs from 1 at offset 0 to 0 at
 * offset 400. Positions are first set by code, then moved by a finger that drags or taps, and the
 * last test checks the clipping.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

// A 200x200 view at the screen's centre onto a list 600 tall, its top at the view's top.
class ScrollRectTest : public UiFixture {
 protected:
  ScrollRectTest()
      : root(canvas("Canvas")),
        view(element("View", root, {0.5f, 0.5f}, {0, 0}, {200, 200})),
        list(element("List", view, {0, 1}, {0, 0}, {0, 600}, {0.5f, 1})),
        scroll(view.addComponent<ScrollRect>()),
        probeObject(h.object("Probe")),
        probe(probeObject.addComponent<UiProbe>()) {
    view.addComponent<Image>();
    view.addComponent<RectMask2D>();
    // The anchors now span the view's width and sizeDelta.x is 0, so the list is exactly as wide
    // as the view and has nothing to scroll sideways.
    list.getComponent<RectTransform>()->anchorMax = {1, 1};
    scroll.content = list.getComponent<RectTransform>();
    scroll.horizontal = false;
  }

  // Moves a finger from `from` by `by`, a few pixels a frame, and lifts it.
  void dragFinger(Vector2 from, Vector2 by, int steps = 10) {
    h.input().setPointer(0, from, true);
    h.frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Each point is worked out from the start rather than added to the last, so the finger ends
      // exactly at `from + by`; 100 pixels in 10 steps are 10 a frame.
      h.input().setPointer(0, from + by * (static_cast<float>(i) / steps), true);
      h.frames(1);
    }
    h.input().setPointer(0, from + by, false);
    h.frames(1);
  }

  // Initialised in this order, which the constructor relies on: view needs root, list and scroll
  // need view, probe needs probeObject.
  GameObject& root;
  GameObject& view;
  GameObject& list;
  ScrollRect& scroll;
  GameObject& probeObject;
  UiProbe& probe;
};

TEST_F(ScrollRectTest, NormalizedPositionReadsAndMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "the top of the list shows";
  // The offset is (1 - position) * 400 with the position held to 0..1: 0.25 gives 300, while 1.5
  // counts as 1 and gives 0.
  const std::pair<float, float> cases[] = {{0, 400}, {0.5f, 200}, {1.5f, 0}, {-3, 400}, {0.25f, 300}};
  for (auto [set, offset] : cases) {
    scroll.setVerticalNormalizedPosition(set);
    EXPECT_NEAR(list.getComponent<RectTransform>()->anchoredPosition.y, offset, 1e-3f) << "set " << set;
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), clamp01(set), 1e-5f);
  }
  scroll.setHorizontalNormalizedPosition(0.7f);
  EXPECT_EQ(list.getComponent<RectTransform>()->anchoredPosition.x, 0) << "content as wide as the view cannot move";
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndStopsAtItsEnds) {
  dragFinger({640, 360}, {0, 100});
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4f) << "pulled up 100 of the 400 hidden";
  EXPECT_FALSE(scroll.isDragging());
  // The list stands at offset 100, so 300 down would take it to -200; it has to stop at 0.
  dragFinger({640, 400}, {0, -300});
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-5f) << "no further than the top";
}

TEST_F(ScrollRectTest, DraggingFromAButtonInTheListScrollsInsteadOfTapping) {
  GameObject& entry = element("Entry", list, {0.5f, 1}, {0, -50}, {180, 80});
  entry.addComponent<Image>();
  Button& b = entry.addComponent<Button>();
  bind(b.onClick, probeObject, "Hit");
  bind(b.onReleased, probeObject, "FireOff");
  // The entry's centre: 50 below the view's top (460).
  tapAt({640, 410});
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOff()", "Hit()"}));
  probe.calls.clear();
  dragFinger({640, 410}, {0, 60});
  EXPECT_EQ(probe.calls, std::vector<std::string>{"FireOff()"}) << "let go without a tap";
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 60.0f / 400, 1e-4f);
}

TEST_F(ScrollRectTest, EntriesScrolledOutOfTheViewCannotBeTapped) {
  // 350 below the top of the list: outside the 200-tall view until scrolled.
  GameObject& entry = element("Far", list, {0.5f, 1}, {0, -350}, {180, 80});
  entry.addComponent<Image>();
  bind(entry.addComponent<Button>().onClick, probeObject, "Hit");
  // The entry's centre is at 460 - 350 = 110, below the view's lower edge at 260.
  tapAt({640, 110});
  EXPECT_TRUE(probe.calls.empty());
  scroll.setVerticalNormalizedPosition(0.5f);  // the list moves up 200
  tapAt({640, 310});
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit()"});
}

TEST_F(ScrollRectTest, TheListIsDrawnClippedToTheView) {
  list.addComponent<Image>();
  GameObject& outside = element("Outside", root, {0, 0}, {50, 50}, {20, 20});
  outside.addComponent<Image>();
  painter.clear();
  h.frames(1);
  using K = RecordingPainter::Kind;
  std::vector<K> kinds;
  for (const auto& c : painter.calls()) kinds.push_back(c.kind);
  // The view's own image is clipped along with the list's; Outside is the view's sibling and is
  // drawn after the clip is popped.
  EXPECT_EQ(kinds, (std::vector<K>{K::PushClip, K::Image, K::Image, K::PopClip, K::Image}));
  EXPECT_EQ(painter.calls()[0].rect, (Rect{540, 260, 200, 200}));
}

}  // namespace
}  // namespace quench::testing

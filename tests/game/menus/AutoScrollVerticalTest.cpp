/*
 * Checks that a scroll view follows the selected entry of its list. The tests select a button
 * through the event system, run frames and read the normalized position n, which is 1 at the top
 * of the list and 0 at the bottom. The view must hold still for a selection that is in sight or
 * outside the list. Otherwise it closes a fifth of the remaining distance per frame until the
 * entry is in sight.
 */
#include "game/menus/AutoScrollVertical.h"

#include "tests/engine/ui/UiFixture.h"

namespace quench::game {
namespace {

// A 200-unit window onto a list of ten 100-unit entries (C = 1000, R = 800), the content's
// pivot at its centre, so the list runs from -500 to +500.
class AutoScrollTest : public testing::UiFixture {
 protected:
  AutoScrollTest() {
    setScreen(1280, 720);
    GameObject& root = canvas("Canvas");
    root.getComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& view = element("View", root, {0.5f, 0.5f}, {0, 0}, {300, 200});
    view.addComponent<Image>();
    GameObject& list = element("List", view, {0.5f, 1}, {0, 0}, {300, 1000}, {0.5f, 1});
    scroll = &view.addComponent<ScrollRect>();
    scroll->content = list.getComponent<RectTransform>();
    scroll->horizontal = false;
    // Entry 0, centred at 950, covers 900 to 1000 of the list's height, which is 400 to 500
    // measured from its middle.
    for (int k = 0; k < 10; ++k) entries.push_back(&button("Entry" + std::to_string(k), list, {150, 950.0f - 100 * k}, {300, 100}).gameObject());
    outside = &button("Outside", root, {50, 50}).gameObject();
    view.addComponent<AutoScrollVertical>();
    h.frames(1);
  }
  float n() const { return scroll->verticalNormalizedPosition(); }
  void select(GameObject* g) { ui.events().setSelected(g); }
  bool inSight(GameObject* g) const {
    const Rect window = scroll->gameObject().getComponent<RectTransform>()->pixelRect();
    const Rect entry = g->getComponent<RectTransform>()->pixelRect();
    return entry.yMin() >= window.yMin() - 1e-3f && entry.yMax() <= window.yMax() + 1e-3f;
  }

  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> entries;
  GameObject* outside = nullptr;
};

TEST_F(AutoScrollTest, TheViewHoldsWhenNothingOrSomethingInSightOrOutsideTheListIsSelected) {
  ASSERT_FLOAT_EQ(n(), 1) << "the top of the list shows first";
  // Entries 0 and 1 together fill the window exactly, so an entry that touches an edge must still
  // count as in sight.
  GameObject* cases[] = {nullptr, outside, entries[0], entries[1]};
  for (GameObject* g : cases) {
    select(g);
    h.frames(5);
    EXPECT_FLOAT_EQ(n(), 1) << (g ? g->name() : "nothing");
  }
}

TEST_F(AutoScrollTest, AnEntryBelowTheWindowEasesTheViewTowardIt) {
  select(entries[6]);  // y = -150, bottom -200; the window is [300, 500]
  // The lower edge of the window goes one entry below the entry's: a = -300, n = (a + 500) / 800.
  const float target = 0.25f;
  float previous = n();
  for (int frame = 0; frame < 3; ++frame) {
    h.frames(1);
    // Starting at n = 1, the three frames give 0.85, 0.73 and 0.634.
    const float expected = previous + (target - previous) * 0.2f;
    EXPECT_NEAR(n(), expected, 1e-4f) << "frame " << frame;
    previous = n();
  }
  // Entry 6 is wholly in sight from n = 0.375 down to 0.25, so the easing ends inside that range.
  h.frames(120);
  EXPECT_TRUE(inSight(entries[6]));
  EXPECT_GT(n(), target) << "it stops once the entry is in sight, short of the target";
  const float settled = n();
  h.frames(10);
  EXPECT_FLOAT_EQ(n(), settled);
}

TEST_F(AutoScrollTest, AnEntryAboveTheWindowBringsTheViewBackUp) {
  scroll->setVerticalNormalizedPosition(0);
  select(entries[1]);
  // top = 400 reaches above the window [-500, -300]: a = 400 - 200 + 100, n = 800 / 800 = 1.
  h.frames(1);
  EXPECT_NEAR(n(), 0.2f, 1e-4f);
  h.frames(120);
  EXPECT_TRUE(inSight(entries[1]));
}

}  // namespace
}  // namespace quench::game

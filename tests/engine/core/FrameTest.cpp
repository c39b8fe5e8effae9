/*
 * Runs whole frames through the harness and checks what the world does in each: how many fixed
 * steps it owes, how its clocks advance, which objects lookups find, how long input edges last and
 * when a scene change happens. Changes made between frames, such as key presses, destroyed objects
 * and scene loads, are followed by a frame before their results are checked. Each test has its own
 * harness, so no state carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

// Counts the fixed steps that ran since the last update, then starts over. This works because a
// frame runs its fixed steps before its update.
class StepCounter : public Behaviour {
 public:
  std::vector<int> perFrame;
  int fixedThisFrame = 0;
  float deltaInFixed = 0;
  void fixedUpdate() override {
    ++fixedThisFrame;
    // Read inside a fixed step, where deltaTime is the fixed step length, not the frame's.
    deltaInFixed = world().time().deltaTime;
  }
  void update() override {
    perFrame.push_back(fixedThisFrame);
    fixedThisFrame = 0;
  }
};

TEST(FrameTest, FixedStepsOwedAtSeveralFrameDeltas) {
  struct Case {
    float delta;
    float timeScale;
    std::vector<int> expected;
  };
  // Time left over from one frame carries into the next. With steps of 0.02 s, a 0.05 s frame runs
  // 2 and keeps 0.01, so the next has 0.06 and runs 3. At 1/3 s a frame, the running total of
  // steps goes 16, 33, 50, 66, 83, 100, which gives the uneven 16s and 17s.
  const Case cases[] = {
      {0.02f, 1, {1, 1, 1, 1, 1, 1}},
      {0.01f, 1, {0, 1, 0, 1, 0, 1}},
      {0.05f, 1, {2, 3, 2, 3, 2, 3}},
      {1.0f / 60, 1, {0, 1, 1, 1, 1, 1}},
      {0.02f, 0.5f, {0, 1, 0, 1, 0, 1}},
      {0.02f, 0, {0, 0, 0, 0, 0, 0}},
      {1.0f, 1, {16, 17, 17, 16, 17, 17}},  // the raw delta is clamped to 1/3 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delta " << c.delta << " scale " << c.timeScale);
    testing::Harness h;
    auto& counter = h.object("c").addComponent<StepCounter>();
    h.time().timeScale = c.timeScale;
    h.frames(6, c.delta);
    EXPECT_EQ(counter.perFrame, c.expected);
    // At scale 0 no fixed step runs, so nothing was recorded to compare.
    if (c.timeScale > 0) {
      EXPECT_FLOAT_EQ(counter.deltaInFixed, Time::kFixedDelta);
    }
  }
}

TEST(FrameTest, ClocksAdvanceScaledAndUnscaled) {
  testing::Harness h;
  h.time().timeScale = 0.5f;
  // Ten frames of 0.1 s make 1 s unscaled and, at half speed, 0.5 s of game time.
  h.frames(10, 0.1f);
  EXPECT_NEAR(h.time().time, 0.5, 1e-6);
  EXPECT_NEAR(h.time().unscaledTime, 1.0, 1e-6);
  EXPECT_FLOAT_EQ(h.time().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime, 0.1f);
  EXPECT_EQ(h.time().frameCount, 10u);
  h.frames(1, 5.0f);
  EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime, Time::kMaxRawDelta);
  h.frames(1, -1.0f);
  EXPECT_FLOAT_EQ(h.time().unscaledDeltaTime, 0.0f) << "a negative delta counts as none";
}

TEST(FrameTest, TagLookupsSeeOnlyActiveObjectsAndFollowTagChanges) {
  testing::Harness h;
  GameObject& a = h.object("a");
  GameObject& b = h.object("b");
  EXPECT_TRUE(a.setTag("Enemy"));
  EXPECT_TRUE(b.setTag("Enemy"));
  EXPECT_EQ(h.world().findWithTag("Enemy"), &a);
  EXPECT_EQ(h.world().findAllWithTag("Enemy").size(), 2u);
  a.setActive(false);
  EXPECT_EQ(h.world().findWithTag("Enemy"), &b);
  b.setTag("Player");
  EXPECT_EQ(h.world().findWithTag("Enemy"), nullptr);
  EXPECT_EQ(h.world().findWithTag("Player"), &b);
  // An unknown tag is refused: the old tag stays and an error is logged, while merely searching
  // for an unknown tag finds nothing.
  EXPECT_FALSE(b.setTag("NotATag"));
  EXPECT_EQ(b.tag(), "Player");
  EXPECT_TRUE(h.log().hasErrors());
  h.world().destroy(b);
  h.frames(1);
  EXPECT_EQ(h.world().findWithTag("Player"), nullptr);
  EXPECT_EQ(h.world().findWithTag("Bogus"), nullptr);
}

TEST(FrameTest, FindByNameAndPath) {
  testing::Harness h;
  GameObject& canvas = h.object("Canvas");
  GameObject& dialog = h.object("InfoDialog", &canvas);
  GameObject& text = h.object("Text", &dialog);
  EXPECT_EQ(h.world().find("Text"), &text);
  EXPECT_EQ(h.world().find("/Canvas/InfoDialog/Text"), &text);
  // Text itself is not switched off; an inactive parent is enough to hide it from find, though
  // findByPath still reaches it.
  dialog.setActive(false);
  EXPECT_EQ(h.world().find("Text"), nullptr) << "find sees active objects only";
  EXPECT_EQ(h.world().findByPath("/Canvas/InfoDialog/Text"), &text);
  EXPECT_EQ(text.path(), "/Canvas/InfoDialog/Text");
  EXPECT_EQ(h.world().findByPath("/Canvas/Missing"), nullptr);
}

TEST(FrameTest, InputEdgesLastOneFrame) {
  testing::Harness h;
  Input& in = h.input();
  in.setKey(Key::P, true);
  in.setButton("Fire1", true);
  // Input set beforehand becomes visible with this frame, and its pressed edge is gone after the
  // next one while the key stays held.
  h.frames(1);
  EXPECT_TRUE(in.getKeyDown(Key::P));
  EXPECT_TRUE(in.getKey(Key::P));
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  h.frames(1);
  EXPECT_FALSE(in.getKeyDown(Key::P));
  EXPECT_TRUE(in.getKey(Key::P));
  in.setKey(Key::P, false);
  h.frames(1);
  EXPECT_TRUE(in.getKeyUp(Key::P));
  EXPECT_FALSE(in.getKey(Key::P));
  // A tap between two frames is still seen as a press.
  in.setKey(Key::Q, true);
  in.setKey(Key::Q, false);
  h.frames(1);
  EXPECT_TRUE(in.getKeyDown(Key::Q));
  // Mouse motion is per frame; other axes hold.
  in.setAxis("Mouse X", 3);
  in.setAxis("Horizontal", 0.5f);
  h.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3);
  h.frames(1);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  // The same for a finger.
  in.setPointer(7, {10, 20}, true);
  in.setPointer(7, {10, 20}, false);
  h.frames(1);
  ASSERT_EQ(in.pointers().size(), 1u);
  EXPECT_TRUE(in.pointers()[0].pressedThisFrame);
  EXPECT_TRUE(in.pointers()[0].releasedThisFrame);
  h.frames(1);
  // A lifted pointer stays listed for the frame that reports its release and is dropped in the
  // next.
  EXPECT_TRUE(in.pointers().empty());
  EXPECT_EQ(keyFromName("Escape"), Key::Escape);
  // Key names match regardless of case, and an unknown name gives an empty result.
  EXPECT_EQ(keyFromName("f12"), Key::F12);
  EXPECT_FALSE(keyFromName("nokey"));
}

TEST(FrameTest, SceneLoadReplacesObjectsAtEndOfFrameAndKeepsSurvivors) {
  testing::Harness h;
  int built = 0;
  // The builders capture the counter by reference, so it shows how many scenes were really built.
  h.world().scenes().setBuildList({
      {"Splash", [&](World& w) { w.createObject("splashThing"); ++built; }},
      {"Main Menu", [&](World& w) { w.createObject("menuThing"); ++built; }},
  });
  ASSERT_TRUE(h.world().scenes().load(0));
  h.frames(1);
  EXPECT_EQ(h.world().scenes().activeName(), "Splash");
  GameObject& keeper = h.object("AdsManager");
  h.world().dontDestroyOnLoad(keeper);
  // Taken before the change so that it can show afterwards that the kept object survived.
  Ref<GameObject> keep = &keeper;
  ASSERT_TRUE(h.world().scenes().load("Main Menu"));
  EXPECT_NE(h.world().find("splashThing"), nullptr) << "the change waits for the end of the frame";
  h.frames(1);
  EXPECT_EQ(h.world().find("splashThing"), nullptr);
  EXPECT_NE(h.world().find("menuThing"), nullptr);
  EXPECT_TRUE(keep);
  EXPECT_EQ(h.world().scenes().activeIndex(), 1);
  // A bad index or name is refused at once, and the final count of 2 shows that neither built
  // anything.
  EXPECT_FALSE(h.world().scenes().load(7));
  EXPECT_FALSE(h.world().scenes().load("Nowhere"));
  EXPECT_EQ(built, 2);
}

}  // namespace
}  // namespace quench

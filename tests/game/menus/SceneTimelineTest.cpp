/*
 * Checks that a timeline calls methods by name on its target as game time passes. Cue registers
 * two methods under the names the timeline looks up and notes when each was called, so order,
 * timing and errors can be compared with the lists of times and methods.
 */
#include "game/menus/SceneTimeline.h"

#include "engine/core/TypeBuilder.h"
#include "tests/game/menus/MenuFixture.h"

namespace quench::game {
namespace {

// Notes the game time of each call.
class Cue : public Behaviour {
 public:
  std::vector<std::pair<std::string, double>> calls;
  void a() { calls.emplace_back("a", world().time().time); }
  void b() { calls.emplace_back("b", world().time().time); }
};

QUENCH_COMPONENT(Cue) {
  type.method("a", &Cue::a);
  type.method("b", &Cue::b);
}

using SceneTimelineTest = MenuFixture;

TEST_F(SceneTimelineTest, CallsEachMethodAtItsMomentOfGameTime) {
  open(4);
  GameObject& stage = h.object("Stage");
  Cue& cue = stage.addComponent<Cue>();
  SceneTimeline& t = stage.addComponent<SceneTimeline>();
  t.target = &stage;
  // Entries run in list order. The 0.2 s entry stands behind the two at 1.0 s and waits for them,
  // so only the first call has been made by 0.9 s.
  t.times = {0.5f, 1.0f, 1.0f, 0.2f, 3.0f};
  t.methods = {"a", "b", "a", "b", "missing"};
  h.seconds(0.9, 0.05f);
  ASSERT_EQ(cue.calls.size(), 1u);
  // A call can come up to one frame of 0.05 s late.
  EXPECT_NEAR(cue.calls[0].second, 0.5, 0.051);
  h.time().timeScale = 0;
  h.seconds(5, 0.05f);
  EXPECT_EQ(cue.calls.size(), 1u) << "stopped time holds the timeline";
  h.time().timeScale = 1;
  h.seconds(0.2, 0.05f);
  ASSERT_EQ(cue.calls.size(), 4u) << "equal and earlier moments follow at once";
  EXPECT_EQ(cue.calls[1].first, "b");
  EXPECT_EQ(cue.calls[2].first, "a");
  EXPECT_EQ(cue.calls[3].first, "b");
  h.seconds(3, 0.05f);
  // The unknown method counts as a call made, so the total is 5 while Cue has noted 4.
  EXPECT_EQ(t.callsMade(), 5);
  EXPECT_TRUE(h.log().containsSubstring("missing")) << "an unknown method is an error line, nothing else";
}

TEST_F(SceneTimelineTest, UnpairedEntriesAreReportedAndSkipped) {
  open(4);
  GameObject& stage = h.object("Stage");
  Cue& cue = stage.addComponent<Cue>();
  SceneTimeline& t = stage.addComponent<SceneTimeline>();
  t.target = &stage;
  t.times = {0.1f, 0.2f};
  t.methods = {"a"};
  h.seconds(1, 0.05f);
  EXPECT_EQ(cue.calls.size(), 1u);
  EXPECT_TRUE(h.log().containsSubstring("give one time per method"));
}

}  // namespace
}  // namespace quench::game

/*
 * Registers the static members of a small struct and checks that they can be looked up, described
 * and put back to their start values. The macro body ties each name to the address of one member,
 * and the tests reach the result through StaticsRegistry::find. The members are shared by the
 * whole process, so the test that overwrites them depends on resetForNewRun to leave them as the
 * other test may find them.
 */
#include "engine/core/StaticsInfo.h"

#include <gtest/gtest.h>

#include "engine/core/StaticsBuilder.h"
#include "engine/math/Vector3.h"

namespace quench {
namespace {

enum class Sky { Clear, Rain, Storm };

// A holder of every plain kind, with start values that are not the types' defaults.
struct RunState {
  static inline int lives = 3;
  static inline bool paused = false;
  static inline float speed = 1.5f;
  static inline std::string player = "Ada";
  static inline Vector3 spawn{1, 2, 3};
  static inline Sky weather = Sky::Rain;
  static inline std::vector<int> scores{10, 20};
};
QUENCH_STATICS(RunState) {
  statics.field("lives", &RunState::lives).range(0, 9);
  statics.field("paused", &RunState::paused);
  statics.field("speed", &RunState::speed).unit("m/s");
  statics.field("player", &RunState::player);
  statics.field("spawn", &RunState::spawn);
  // The names stand in the order of the enumerators, so Sky::Rain, with value 1, pairs with the
  // second name.
  statics.field("weather", &RunState::weather).names({"Clear", "Rain", "Storm"});
  statics.field("scores", &RunState::scores);
}

TEST(StaticsInfoTest, AHolderListsItsFieldsInOrderWithKindsAndHints) {
  const StaticsType* holder = StaticsRegistry::find("RunState");
  ASSERT_NE(holder, nullptr);
  std::vector<std::string> names;
  for (const StaticField& f : holder->fields) names.push_back(f.info.name);
  EXPECT_EQ(names, (std::vector<std::string>{"lives", "paused", "speed", "player", "spawn", "weather", "scores"}));
  const StaticField* lives = holder->findField("lives");
  ASSERT_NE(lives, nullptr);
  EXPECT_EQ(lives->info.ops.kind, FieldKind::Int);
  EXPECT_TRUE(lives->info.hasRange);
  EXPECT_EQ(lives->info.rangeMax, 9);
  EXPECT_EQ(lives->address, &RunState::lives) << "the field is the static itself, not a copy";
  EXPECT_EQ(holder->findField("speed")->info.unit, "m/s");
  EXPECT_EQ(holder->findField("weather")->info.ops.kind, FieldKind::Enum);
  EXPECT_EQ(holder->findField("scores")->info.ops.kind, FieldKind::Array);
  // "score" is only the beginning of "scores", so this fails if the lookup accepts part of a name.
  EXPECT_EQ(holder->findField("score"), nullptr);
  EXPECT_EQ(StaticsRegistry::find("NoSuchHolder"), nullptr);
}

TEST(StaticsInfoTest, ANewRunPutsEveryFieldBackToItsStartValue) {
  // Each member gets a value other than its start value, so a field the reset passes over fails
  // its own check below.
  RunState::lives = 0;
  RunState::paused = true;
  RunState::speed = 9;
  RunState::player = "Bob";
  RunState::spawn = {};
  RunState::weather = Sky::Storm;
  RunState::scores = {};
  StaticsRegistry::find("RunState")->resetForNewRun();
  EXPECT_EQ(RunState::lives, 3);
  EXPECT_FALSE(RunState::paused);
  EXPECT_EQ(RunState::speed, 1.5f);
  EXPECT_EQ(RunState::player, "Ada");
  EXPECT_EQ(RunState::spawn, Vector3(1, 2, 3));
  EXPECT_EQ(RunState::weather, Sky::Rain);
  EXPECT_EQ(RunState::scores, (std::vector<int>{10, 20}));
}

}  // namespace
}  // namespace quench

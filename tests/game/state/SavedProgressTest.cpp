/*
 * Exercises the functions that keep progress as integers in a settings store: the highest
 * completed level, the score, bought vehicles and the sound switch. Tests use an in-memory store
 * and read the stored numbers back. A score or sound setting that was never written counts as 0.
 */
#include "game/state/SavedProgress.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/MemorySettingsStore.h"

namespace quench::game {
namespace {

TEST(SavedProgressTest, LockLevelsNeverDecreases) {
  struct Step {
    int completed;
    int expected;
  };
  // The steps share one store, so the expected value is the highest level so far: completing 2
  // after 4 leaves 4, and 5 then raises it.
  const Step steps[] = {{4, 4}, {2, 4}, {4, 4}, {5, 5}, {1, 5}, {10, 10}};
  MemorySettingsStore store;
  for (const Step& s : steps) {
    recordLevelCompleted(store, s.completed);
    EXPECT_EQ(store.getInt(keys::LockLevels), s.expected) << "after completing " << s.completed;
  }
}

TEST(SavedProgressTest, RewardIsAddedOnEverySuccess) {
  MemorySettingsStore store;
  addReward(store, 1);
  addReward(store, 1);
  addReward(store, 10);
  EXPECT_EQ(store.getInt(keys::Score), 400 + 400 + 2400);
}

// A hand-edited or long-played save at the ends of the range holds there instead of wrapping.
TEST(SavedProgressTest, ScoreSumsHoldAtTheEndsOfTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // With a reward of 400, kMax - 400 lands exactly on the limit, while kMax - 100 would pass it by
  // 300 and is held. From kMin, adding 2400 stays in range.
  struct Case {
    int32_t score;
    int level;
    int32_t expected;
  } rewards[] = {{kMax, 1, kMax}, {kMax - 100, 1, kMax}, {kMax - 400, 1, kMax}, {kMin, 10, kMin + 2400}};
  for (const Case& c : rewards) {
    MemorySettingsStore store;
    store.setInt(keys::Score, c.score);
    addReward(store, c.level);
    EXPECT_EQ(store.getInt(keys::Score), c.expected) << c.score << " + reward of level " << c.level;
  }
  MemorySettingsStore store;
  store.setInt(keys::Score, kMax - 5);
  // Taking away -100 adds 100, which would carry the score 95 past kMax, so it is held there.
  EXPECT_TRUE(purchaseVehicle(store, 1, -100)) << "a negative price from scene data";
  EXPECT_EQ(store.getInt(keys::Score), kMax);
  EXPECT_EQ(saturatingSum(kMin, -1), kMin);
}

TEST(SavedProgressTest, PurchaseNeedsMoreThanThePrice) {
  MemorySettingsStore store;
  store.setInt(keys::Score, 1000);
  EXPECT_FALSE(purchaseVehicle(store, 2, 1000)) << "a price equal to the score is refused";
  EXPECT_EQ(store.getInt(keys::Score), 1000);
  EXPECT_FALSE(isVehicleBought(store, 2));
  EXPECT_TRUE(purchaseVehicle(store, 2, 999));
  EXPECT_EQ(store.getInt(keys::Score), 1);
  // A purchase is recorded as the vehicle's own index under a key ending in that index, so the 1
  // stored under "Unlocked3" below does not count.
  EXPECT_EQ(store.getInt("Unlocked2"), 2);
  EXPECT_TRUE(isVehicleBought(store, 2));
  store.setInt("Unlocked3", 1);
  EXPECT_FALSE(isVehicleBought(store, 3)) << "the value must equal the index";
  EXPECT_TRUE(isVehicleBought(store, 0)) << "vehicle 0 always counts as bought";
}

TEST(SavedProgressTest, SoundToggleFlipsFromAbsentToOn) {
  MemorySettingsStore store;
  EXPECT_EQ(toggleSounds(store), 1);
  EXPECT_EQ(toggleSounds(store), 0);
  // 5 is neither of the two values the toggle writes; it is handled like on and goes to 0.
  store.setInt(keys::ToggleSounds, 5);
  EXPECT_EQ(toggleSounds(store), 0);
}

}  // namespace
}  // namespace quench::game

/*
 * Applies each progress rule by reading the saved number, working out the new one and writing it
 * back in the same call, so no state is held here between calls. A key that is absent reads as 0.
 */
#include "game/state/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "game/state/GameConstants.h"

namespace quench::game {

void recordLevelCompleted(SettingsStore& store, int level) {
  // stored < level + 1 means stored <= level, so the write never lowers it.
  if (store.getInt(keys::LockLevels, 0) < level + 1) store.setInt(keys::LockLevels, level);
}

int32_t saturatingSum(int64_t a, int64_t b) {
  // The sum is taken in 64 bits, so two 32-bit operands cannot overflow before the clamp:
  // 2147483647 + 100 comes out as 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void addReward(SettingsStore& store, int level) {
  store.setInt(keys::Score, saturatingSum(store.getInt(keys::Score, 0), GameConstants::levelRow(level).reward));
}

bool purchaseVehicle(SettingsStore& store, int vehicleIndex, int price) {
  int score = store.getInt(keys::Score, 0);
  // A price of 500 needs a score of at least 501; a refusal leaves the store untouched.
  if (!(price < score)) return false;
  store.setInt(keys::Score, saturatingSum(score, -int64_t{price}));
  store.setInt(keys::unlocked(vehicleIndex), vehicleIndex);
  return true;
}

bool isVehicleBought(const SettingsStore& store, int vehicleIndex) {
  // An absent key reads 0, so index 0 counts as bought without any purchase.
  return store.getInt(keys::unlocked(vehicleIndex), 0) == vehicleIndex;
}

int toggleSounds(SettingsStore& store) {
  int next = store.getInt(keys::ToggleSounds, 0) == 0 ? 1 : 0;
  store.setInt(keys::ToggleSounds, next);
  return next;
}

}  // namespace quench::game

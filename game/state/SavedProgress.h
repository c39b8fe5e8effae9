#pragma once
// The saved keys and the few rules that change them. Callers read and write the store
// directly at the moments they need; these helpers only keep each rule in one place.
#include <cstdint>
#include <string>

#include "engine/core/SettingsStore.h"

namespace quench::game {

namespace keys {
inline constexpr const char* LockLevels = "LockLevels";
inline constexpr const char* Score = "Score";
inline constexpr const char* Story = "Story";
inline constexpr const char* ToggleSounds = "ToggleSounds";
inline constexpr const char* SelectedCar = "SelectedCar";
inline constexpr const char* Audio = "audio";
// "Unlocked1", "Unlocked2", ...: vehicle n bought when the value is n.
inline std::string unlocked(int vehicleIndex) { return "Unlocked" + std::to_string(vehicleIndex); }
}  // namespace keys

// On a success: "LockLevels" becomes the completed level when that raises it; never lowers it.
void recordLevelCompleted(SettingsStore& store, int level);
// a + b held at the ends of the 32-bit range instead of wrapping round: a score at the top
// stays at the top rather than turning negative.
int32_t saturatingSum(int64_t a, int64_t b);
// On a success: the level's reward is added to "Score", every time (saturating).
void addReward(SettingsStore& store, int level);
// A purchase is allowed only when the price is below the score (equal is refused); then the
// score is lowered and the vehicle's key written. Returns whether it was bought.
bool purchaseVehicle(SettingsStore& store, int vehicleIndex, int price);
bool isVehicleBought(const SettingsStore& store, int vehicleIndex);
// The sound toggle: 1 when the stored value is 0 or absent, else 0. Returns the new value.
int toggleSounds(SettingsStore& store);

}  // namespace quench::game

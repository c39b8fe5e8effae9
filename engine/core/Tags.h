#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace quench {

// The fixed tag list. An object's tag is one of these.
inline constexpr std::array<std::string_view, 12> kTags = {
    "Untagged", "MainCamera", "Player",  "Enemy",       "Fire",   "Weapon", "Ignore Ragdoll",
    "CanBeRigidbody", "PlayerUI", "CompanionAI", "MiniMap", "Canvas"};

inline std::optional<size_t> tagIndex(std::string_view tag) {
  for (size_t i = 0; i < kTags.size(); ++i)
    if (kTags[i] == tag) return i;
  return std::nullopt;
}

}  // namespace quench

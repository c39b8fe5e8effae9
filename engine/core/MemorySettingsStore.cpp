/*
 * Keeps integer settings in a sorted map that compares keys through std::less<>, so a string_view
 * lookup builds no temporary string.
 */
#include "engine/core/MemorySettingsStore.h"

namespace quench {

int32_t MemorySettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemorySettingsStore::setInt(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    // Only a new key needs its own string.
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool MemorySettingsStore::hasKey(std::string_view key) const { return values_.contains(key); }

void MemorySettingsStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::map<std::string, int32_t> MemorySettingsStore::all() const {
  // Copied as a range because the returned map type has a different comparator.
  return {values_.begin(), values_.end()};
}

}  // namespace quench

#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quench {

// Saved settings: 32-bit integers by case-sensitive key (progress, options, unlocked items).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int32_t getInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  // Durable when it returns: a crash right after keeps the value.
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  // Every key and value, sorted by key; for the state dump.
  virtual std::map<std::string, int32_t> all() const = 0;
  // Saves that did not reach the disk since the store opened; a headless run ends with a
  // failure status when any did, so a lost save never passes unnoticed.
  virtual int failedSaves() const { return 0; }
  // Changes held in memory only, since their save failed and no later one succeeded.
  virtual size_t unsavedChanges() const { return 0; }
};

}  // namespace quench

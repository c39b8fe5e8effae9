#pragma once
#include <functional>

#include "engine/core/SettingsStore.h"

namespace quench {

// Settings that live only as long as the object; for tests and headless runs without saves.
class MemorySettingsStore final : public SettingsStore {
 public:
  int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override;
  void setInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  std::map<std::string, int32_t> all() const override;

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace quench

// The settings reader on arbitrary bytes: whatever the file holds, reading it ends in values or
// in one sentence saying what is wrong, never in a crash, a hang or an exception.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/FileSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quench::FileSettingsStore::Values values;
  const std::string problem =
      quench::FileSettingsStore::parseText(std::string_view(reinterpret_cast<const char*>(data), size), values);
  // A refusal says why and keeps nothing; an acceptance has no reason attached.
  if (!problem.empty() && !values.empty()) throw std::logic_error("a refused settings text left values behind");
  return 0;
}

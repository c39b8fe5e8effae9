// The input bindings reader on arbitrary bytes: bad entries are error lines and defaults,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    quench::Log::setStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  const quench::InputBindings b =
      quench::InputBindings::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  (void)b.toJson().dump();  // what was read can be written back
  quench::Log::clearRecent();
  return 0;
}

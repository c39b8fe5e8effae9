// The script reader on arbitrary bytes: a bad line is one ScriptError naming the line, never a
// crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scripting/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quench::AssetDatabase* assets = [] {
    quench::Log::setStderrEnabled(false);
    return new quench::AssetDatabase(quench::AssetDatabase::defaultRoot());
  }();
  try {
    quench::Script::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", assets);
  } catch (const quench::ScriptError&) {
  }
  quench::Log::clearRecent();
  return 0;
}

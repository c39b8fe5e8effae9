// The scene and template reader on arbitrary bytes, against the game's own assets folder (so
// references to real templates and assets resolve): a bad file is one DataError, never a
// crash, a hang or another exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataError.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quench::AssetDatabase* assets = [] {
    quench::Log::setStderrEnabled(false);
    return new quench::AssetDatabase(quench::AssetDatabase::defaultRoot());
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    quench::SceneParser parser(*assets);
    // The same text as a scene and, parsed once more, as a template document.
    parser.parseScene(text, "fuzz.json");
  } catch (const quench::DataError&) {
  }
  try {
    const nlohmann::json doc = quench::JsonReader::parseDocument(text, "fuzz.json");
    quench::SceneParser parser(*assets);
    parser.parseTemplate(quench::JsonReader(doc, "fuzz.json"));
  } catch (const quench::DataError&) {
  }
  quench::Log::clearRecent();
  return 0;
}

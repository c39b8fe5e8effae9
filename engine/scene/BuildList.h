#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonReader.h"

namespace quench {

class AssetDatabase;

// The scenes of the game in build order, from assets/scenes/build.json:
//   {"type": "buildList", "scenes": [{"name": "Splash", "file": "scenes/Splash.json"}, ...]}
// Screens reach their neighbours by index and two scenes by name ("Main Menu", "GamePlay").
class BuildList {
 public:
  struct Entry {
    std::string name;
    std::string file;  ///< asset path of the scene file
  };
  static constexpr const char* kDefaultPath = "scenes/build.json";

  // Throws DataError for a missing or malformed list, an empty or repeated name, or a scene
  // file that does not exist.
  static BuildList read(AssetDatabase& assets, const std::string& path = kDefaultPath);
  static BuildList parse(const JsonReader& document, AssetDatabase& assets);

  const std::vector<Entry>& scenes() const { return scenes_; }
  // The index of a scene given by name or by index ("3"); -1 when it is not in the list.
  int find(std::string_view nameOrIndex) const;

 private:
  std::vector<Entry> scenes_;
};

}  // namespace quench

#pragma once
// The state of a run as JSON, for scenario checks and bug reports:
//   {"frame", "time", "unscaledTime", "timeScale", "scene": {"index", "name"},
//    "objects": [{"path", "name", "tag", "activeSelf", "activeInHierarchy", "position",
//                 "euler", "localPosition", "localEuler", "localScale",
//                 "components": [{"type", "enabled", "fields": {...}}]}],
//    "settings": {...every saved key...}, "log": [{"level", "text"}], "statics": {...},
//    "systems": {...}}
// Objects are every object of the world (the loaded scene and survivors), inactive ones too,
// depth first in scene order; positions and Euler angles are world ones unless "local".
// "statics" holds every described holder of static state by name, its fields by name
// (engine/core/StaticsBuilder.h). "systems" holds what an engine system keeps of its own
// (Subsystem::dumpState), by the system's dump name.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace quench {

class World;

class StateDump {
 public:
  static nlohmann::json capture(World& world);
  // Writes the dump (through a temp file, so a reader never sees half of it). Returns false
  // with `error` set when the file cannot be written.
  static bool write(World& world, const std::filesystem::path& file, std::string& error);
};

}  // namespace quench

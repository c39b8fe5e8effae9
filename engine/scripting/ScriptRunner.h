#pragma once
#include <filesystem>
#include <functional>

#include "engine/scripting/Script.h"

namespace quench {

class AssetDatabase;
class World;

// Plays a script against a world. Frames go through `frame`, so a windowed runner can draw
// and poll its window in between; it returns false when the run must end (quit, window
// closed, frame budget spent), and the script then stops without error.
class ScriptRunner {
 public:
  using Frame = std::function<bool(float delta)>;
  using Dump = std::function<bool(const std::filesystem::path& file, std::string& error)>;

  ScriptRunner(World& world, Frame frame, AssetDatabase* assets, float delta = 1.0f / 60.0f);

  // Writes the state dump for `dump FILE` (default: StateDump::write).
  void setDump(Dump dump) { dump_ = std::move(dump); }
  float delta() const { return delta_; }

  // Runs every command in order. Throws ScriptError for a line that cannot run (an unknown
  // path, no active component of the type, a reference that lands on nothing). Returns false
  // if `frame` ended the run early.
  bool run(const Script& script);

 private:
  bool step();
  void execute(const Script& script, const ScriptCommand& c);

  World& world_;
  Frame frame_;
  AssetDatabase* assets_;
  float delta_;
  Dump dump_;
  bool stopped_ = false;
};

}  // namespace quench

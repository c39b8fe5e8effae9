#pragma once
// Scripts for headless runs and scenario tests: one command a line, '#' starts a comment line.
//   frames N                run N frames
//   seconds S               run frames until S more seconds of unscaled time have passed (S up to a day)
//   delta D                 the frame delta from now on (s), in the range --delta takes
//   click PATH              tap the control on the object at PATH (down, up, click)
//   press PATH / release PATH   finger down / up on it, for held controls
//   key down|up NAME        a keyboard key ("space", "a", "escape", "f1", ...)
//   button down|up NAME     a named button ("Fire1")
//   axis NAME VALUE         a named axis ("Horizontal" 0.5)
//   pointer X Y             the pointer position (px, origin bottom-left)
//   tap X Y                 the primary button pressed and let go at X Y, read in the next frame
//                           (what a finger on a full-screen ad does; controls take `click`)
//   call TYPE.METHOD [ARG]  a described method on the first active component of TYPE; ARG an
//                           int, a float, true/false or a "quoted string"
//   set TYPE.FIELD VALUE    a described field, VALUE in JSON, on every active component of TYPE;
//                           or, when TYPE names a holder of static state ("GameConstants"), that
//                           holder's field
//   dump FILE               write the state dump now
// Commands, types, methods, fields and arguments are checked when the script is read; paths
// and components when the line runs.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"
#include "engine/core/MethodArg.h"
#include "engine/core/StaticsInfo.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Vector2.h"
#include "engine/scripting/ScriptError.h"

namespace quench {

class AssetDatabase;

struct ScriptCommand {
  enum class Kind { Frames, Seconds, Delta, Click, Press, Release, Key, Button, Axis, Pointer, Tap, Call, Set, Dump };
  Kind kind = Kind::Frames;
  int line = 0;
  long count = 0;       ///< frames
  double number = 0;    ///< seconds, delta, axis value
  bool down = false;    ///< key and button
  Key key = Key::None;
  std::string text;     ///< path, button or axis name, file
  Vector2 point;
  const ComponentType* type = nullptr;
  const MethodInfo* method = nullptr;
  MethodArg arg;
  const FieldInfo* field = nullptr;
  const StaticsType* statics = nullptr;      ///< for set on a holder of static state
  const StaticField* staticField = nullptr;  ///< its field
  nlohmann::json value;  ///< for set
};

class Script {
 public:
  // Throws ScriptError naming `file` and the line. Asset values of `set` load through `assets`.
  static Script parse(std::string_view text, const std::string& file, AssetDatabase* assets);
  // Only a regular file of at most maxFileBytes is read (a folder, a FIFO or a device is refused).
  static Script load(const std::filesystem::path& file, AssetDatabase* assets);
  static constexpr size_t maxFileBytes = size_t{16} << 20;

  const std::string& file() const { return file_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::string file_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace quench

#pragma once
// JSON text from outside the program (saves, scenes, assets, bindings, configuration) parsed with
// the checks nlohmann's own parser leaves out: a nesting limit enforced while reading (so a
// hostile file cannot exhaust the stack of whoever walks the result), duplicate keys refused
// (silently keeping the last one hides a hand-edit gone wrong) and numbers too large for a double
// reported instead of thrown as an exception nobody expects.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quench {

class StrictJson {
 public:
  // Where and why a text was refused. `line` and `column` are 1-based, as editors count;
  // `pointer` is the JSON pointer of the value being read ("" for the document itself).
  struct Problem {
    size_t line = 1;
    size_t column = 1;
    std::string pointer;
    std::string what;
  };

  struct Limits {
    // Objects and arrays inside one another; the game's own files stay under 20.
    size_t maxDepth = 256;
  };

  // The document, or nothing with `problem` filled in. Never throws for bad text.
  // `progress`, if set, hears the share (0..1) of the text read now and then.
  static std::optional<nlohmann::json> parse(std::string_view text, const Limits& limits, Problem& problem,
                                             const std::function<void(float)>& progress = {});
  static std::optional<nlohmann::json> parse(std::string_view text, Problem& problem) {
    return parse(text, Limits{}, problem);
  }

  // An object key as one token of a JSON pointer ("~" -> "~0", "/" -> "~1").
  static std::string pointerToken(std::string_view key);
};

}  // namespace quench

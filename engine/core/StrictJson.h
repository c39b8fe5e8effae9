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

  // Takes chosen arrays out of the document element by element as the text is read, so a large
  // file is never held whole as one tree (a scene of 20,000 objects as a tree costs more to
  // build and to free than everything else its reading does). The checks above apply as usual,
  // and a problem inside a streamed element is placed as it would be in the whole document.
  // Anything a callback throws ends the reading and leaves parse() as it was thrown.
  class Stream {
   public:
    // Where the object that holds a new array member stands.
    enum class Owner { Document, Element, Other };
    virtual ~Stream() = default;
    // An array opens as the member `key` of `owner` (what has been read of that object so far,
    // with an empty array already in that member's place); true streams it.
    virtual bool streams(const nlohmann::json& owner, std::string_view key, Owner where) = 0;
    // An element of a streamed array begins; `pointer` is where it stands in the document.
    virtual void elementBegins(const std::string& pointer) = 0;
    // The element begun last and not yet complete is complete.
    virtual void element(nlohmann::json&& value) = 0;
    // A streamed array closes.
    virtual void arrayEnds() = 0;
  };

  // The document, or nothing with `problem` filled in. Never throws for bad text.
  // `progress`, if set, hears the share (0..1) of the text read now and then.
  static std::optional<nlohmann::json> parse(std::string_view text, const Limits& limits, Problem& problem,
                                             const std::function<void(float)>& progress = {}, Stream* stream = nullptr);
  static std::optional<nlohmann::json> parse(std::string_view text, Problem& problem) {
    return parse(text, Limits{}, problem);
  }

  // An object key as one token of a JSON pointer ("~" -> "~0", "/" -> "~1").
  static std::string pointerToken(std::string_view key);
};

}  // namespace quench

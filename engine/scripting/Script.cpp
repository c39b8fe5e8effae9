/*
 * Turns script text into a list of commands that are checked as far as possible before the first
 * one runs. `load` reads the file into memory and hands it to `parse`, which walks the text line
 * by line, splits off the command word and lets one branch per command eat the rest of the line.
 * The branches share `rest`, the part not yet consumed, so the order of the calls that take words
 * from it is the order of the arguments. The first bad line throws a ScriptError and no partial
 * script is returned.
 */
#include "engine/scripting/Script.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>
#include <fstream>
#include <iterator>

#include "engine/assets/DataError.h"
#include "engine/core/DataFile.h"
#include "engine/core/StrictJson.h"
#include "engine/scene/FrameDelta.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/FieldCodec.h"

namespace quench {

namespace {

// Dropping '\r' as well lets files with CRLF line ends parse like the others. The result is a view
// into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word.
std::string_view word(std::string_view& rest) {
  // Trimming on both sides of the split keeps `rest` free of outer blanks, so callers can test
  // rest.empty() for "no more arguments". With "  key  down a " the word is "key" and `rest`
  // becomes "down a". An empty `rest` gives an empty word.
  rest = trim(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string_view w = rest.substr(0, end);
  rest = trim(rest.substr(end));
  return w;
}

// The whole text must be used up: "12x" stops at the x and is refused, as are an empty word and a
// number too big for a long. `out` may be changed even when the result is false.
bool parseLong(std::string_view s, long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// A double that converts to a float without leaving its range (that conversion is undefined).
bool fitsFloat(double d) { return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }

// The error text for `seconds` spells this limit out as 86400, so the two must change together.
constexpr double kMaxWait = 86400;  ///< (s) the longest `seconds` wait

// from_chars also reads "inf" and "nan" as numbers, so the isfinite test is what keeps them out of
// waits, axes and positions.
bool parseDouble(std::string_view s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

Script Script::load(const std::filesystem::path& file, AssetDatabase* assets) {
  std::string text;
  const DataFile::Result read = DataFile::read(file, maxFileBytes, text);
  if (!read) {
    // The hint is added just for the two cases where the path itself is wrong; for other failures
    // the problem text stands alone.
    const std::string advice = read.status == DataFile::Status::Missing || read.status == DataFile::Status::NotRegular
                                   ? "; give the path of a script file"
                                   : "";
    throw ScriptError(file.string(), 0, "cannot read the script: " + read.problem + advice);
  }
  return parse(text, file.string(), assets);
}

Script Script::parse(std::string_view text, const std::string& file, AssetDatabase* assets) {
  Script script;
  script.file_ = file;
  int lineNo = 0;
  size_t start = 0;
  // `<=` together with the size + 1 below ends the loop after the last line, whether or not it has
  // a newline. For "a\n" the second pass starts at 2, sees an empty line and skips it; then start
  // is 3 and the loop stops.
  while (start <= text.size()) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    line = trim(line);
    // '#' counts only as the first character after blanks. In `frames 5 # wait` the tail is an
    // unexpected argument and is refused. Skipped lines still count in lineNo, so messages match
    // the file.
    if (line.empty() || line.front() == '#') continue;

    // Builds the error without throwing it, so the `throw` stays visible where the check is made.
    auto fail = [&](const std::string& problem) -> ScriptError { return ScriptError(file, lineNo, problem); };
    std::string_view rest = line;
    const std::string_view cmd = word(rest);
    ScriptCommand c;
    c.line = lineNo;
    auto noMore = [&](std::string_view usage) {
      if (!rest.empty()) throw fail("unexpected \"" + std::string(rest) + "\"; the command is: " + std::string(usage));
    };
    auto needWord = [&](std::string_view usage) {
      std::string_view w = word(rest);
      if (w.empty()) throw fail("missing argument; the command is: " + std::string(usage));
      return w;
    };
    // `statics`: a holder of static state may stand for TYPE too (set only); it is found
    // when no component type has that name.
    auto typeMember = [&](std::string_view usage, const StaticsType** statics = nullptr) {
      // The split is at the last dot, so "A.B.c" means member c of type A.B. A dot at either end
      // would leave a name empty and is refused.
      const std::string_view tm = needWord(usage);
      const size_t dot = tm.rfind('.');
      if (dot == std::string_view::npos || dot == 0 || dot + 1 == tm.size())
        throw fail("expected TYPE.MEMBER, got \"" + std::string(tm) + "\"; the command is: " + std::string(usage));
      const std::string typeName(tm.substr(0, dot));
      c.type = FieldCodec::findType(typeName);
      if (!c.type && statics) *statics = StaticsRegistry::find(typeName);
      // Without `statics` this leaves c.type non-null on return, which is why `call` can use it
      // unchecked. With it, exactly one of c.type and *statics is set.
      if (!c.type && !(statics && *statics))
        throw fail("unknown " + std::string(statics ? "component type or static holder" : "component type") + " \"" +
                   typeName + "\"");
      return std::string(tm.substr(dot + 1));
    };

    if (cmd == "frames") {
      c.kind = ScriptCommand::Kind::Frames;
      const auto n = needWord("frames N");
      // `frames 0` is valid and runs nothing.
      if (!parseLong(n, c.count) || c.count < 0) throw fail("frames needs a whole number of frames, got \"" + std::string(n) + "\"");
      noMore("frames N");
    } else if (cmd == "seconds" || cmd == "delta") {
      const bool isDelta = cmd == "delta";
      c.kind = isDelta ? ScriptCommand::Kind::Delta : ScriptCommand::Kind::Seconds;
      const char* usage = isDelta ? "delta SECONDS" : "seconds S";
      const auto n = needWord(usage);
      // The same range as --delta; a wait is bounded so a script always ends.
      if (isDelta && (!parseDouble(n, c.number) || !FrameDelta::valid(c.number)))
        throw fail("delta needs " + FrameDelta::range() + ", got \"" + std::string(n) + "\"");
      if (!isDelta && (!parseDouble(n, c.number) || c.number < 0 || c.number > kMaxWait))
        throw fail("seconds needs a number of seconds from 0 to 86400 (a day), got \"" + std::string(n) + "\"");
      noMore(usage);
    } else if (cmd == "click" || cmd == "press" || cmd == "release") {
      c.kind = cmd == "click" ? ScriptCommand::Kind::Click
               : cmd == "press" ? ScriptCommand::Kind::Press
                                : ScriptCommand::Kind::Release;
      const std::string usage = std::string(cmd) + " PATH";
      c.text = std::string(needWord(usage));
      // needWord has refused an empty word, so front() has a character to look at.
      if (c.text.front() != '/') throw fail("expected an object path such as /Canvas/Play, got \"" + c.text + "\"");
      noMore(usage);
    } else if (cmd == "key" || cmd == "button") {
      c.kind = cmd == "key" ? ScriptCommand::Kind::Key : ScriptCommand::Kind::Button;
      const std::string usage = std::string(cmd) + " down|up NAME";
      const auto dir = needWord(usage);
      // The direction is checked before the name is taken, so `key space down` is reported as a
      // wrong direction.
      if (dir != "down" && dir != "up") throw fail("expected down or up, got \"" + std::string(dir) + "\"; the command is: " + usage);
      c.down = dir == "down";
      c.text = std::string(needWord(usage));
      if (c.kind == ScriptCommand::Kind::Key) {
        auto k = keyFromName(c.text);
        if (!k) throw fail("unknown key \"" + c.text + "\"; keys are named like a, 7, space, escape, enter, up, f1");
        c.key = *k;
      }
      noMore(usage);
    } else if (cmd == "axis") {
      c.kind = ScriptCommand::Kind::Axis;
      // The name may hold a space ("Mouse X"): the value is the last word.
      const size_t lastSpace = rest.find_last_of(" \t");
      if (rest.empty() || lastSpace == std::string_view::npos) throw fail("missing argument; the command is: axis NAME VALUE");
      // `rest` has no trailing blanks, so the last blank lies between name and value: "Mouse X
      // 0.5" gives "Mouse X" and "0.5". No check for extra words follows, because whatever
      // precedes the value belongs to the name.
      c.text = std::string(trim(rest.substr(0, lastSpace)));
      const std::string_view v = trim(rest.substr(lastSpace));
      if (!parseDouble(v, c.number) || !fitsFloat(c.number)) throw fail("axis needs a number, got \"" + std::string(v) + "\"");
    } else if (cmd == "pointer" || cmd == "tap") {
      c.kind = cmd == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Pointer;
      const std::string usage = std::string(cmd) + " X Y";
      double x = 0, y = 0;
      // The two calls take words from the same `rest`, so xs must be initialised before ys.
      const auto xs = needWord(usage), ys = needWord(usage);
      // The range is tested while the values are still doubles: 1e39 is a finite double but has no
      // float, and is refused before the casts.
      if (!parseDouble(xs, x) || !parseDouble(ys, y) || !fitsFloat(x) || !fitsFloat(y))
        throw fail(std::string(cmd) + " needs two numbers (px), got \"" + std::string(xs) + " " + std::string(ys) + "\"");
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      noMore(usage);
    } else if (cmd == "call") {
      c.kind = ScriptCommand::Kind::Call;
      const char* usage = "call TYPE.METHOD [ARG]";
      const std::string method = typeMember(usage);
      c.method = c.type->findMethod(method);
      if (!c.method) throw fail(c.type->name + " has no described method \"" + method + "\"");
      if (!rest.empty()) {
        long i = 0;
        double d = 0;
        // The form of the text picks the type, and the order of the tests matters: 5 is an int,
        // 5.0 a float, and 3000000000, past the int range, falls through to float.
        if (rest == "true" || rest == "false") {
          c.arg = rest == "true";
        } else if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
          std::string s;
          for (size_t k = 1; k + 1 < rest.size(); ++k) {
            // The bound keeps the closing quote from being taken as the escaped character.
            if (rest[k] == '\\' && k + 2 < rest.size()) {
              ++k;
              s += rest[k] == 'n' ? '\n' : rest[k];
            } else if (rest[k] == '"') {
              throw fail("a quote inside the string must be written \\\"");
            } else {
              s += rest[k];
            }
          }
          c.arg = s;
        } else if (parseLong(rest, i) && i >= INT32_MIN && i <= INT32_MAX) {
          c.arg = static_cast<int>(i);
        } else if (parseDouble(rest, d) && fitsFloat(d)) {
          c.arg = static_cast<float>(d);
        } else {
          throw fail("the argument \"" + std::string(rest) + "\" is not an int, a float, true/false or a \"quoted string\"");
        }
      }
      // This also runs when no argument was given, so a method that needs one is refused here
      // instead of in the middle of a run. The converted value replaces the typed one, and the
      // runner can pass it straight to the method.
      auto converted = convertArg(c.arg, c.method->arg);
      if (!converted)
        throw fail(c.type->name + "." + method + " takes " + argKindName(c.method->arg) + ", given " +
                   (std::holds_alternative<std::monostate>(c.arg) ? std::string("none") : describeArg(c.arg)));
      c.arg = *converted;
    } else if (cmd == "set") {
      c.kind = ScriptCommand::Kind::Set;
      const char* usage = "set TYPE.FIELD VALUE";
      const std::string field = typeMember(usage, &c.statics);
      const std::string owner = c.type ? c.type->name : c.statics->name;
      if (c.type) {
        c.field = c.type->findField(field);
      } else if ((c.staticField = c.statics->findField(field))) {
        // Pointing c.field at the static field's description lets the checks below serve both
        // cases. The runner tells them apart by c.staticField.
        c.field = &c.staticField->info;
      }
      if (!c.field) throw fail(owner + " has no described field \"" + field + "\"");
      if (rest.empty()) throw fail("missing the value; the command is: set TYPE.FIELD VALUE (VALUE in JSON)");
      StrictJson::Problem problem;
      StrictJson::Limits limits;
      limits.maxDepth = JsonReader::maxDocumentDepth;
      std::optional<nlohmann::json> value = StrictJson::parse(rest, limits, problem);
      if (!value) {
        std::string shown(rest.substr(0, 40));
        if (rest.size() > 40) shown += "...";
        // rfind with position 0 is a starts-with test. A syntax error shows just the hint about
        // quotes, while other problems, such as a broken limit, are named.
        const bool syntax = problem.what.rfind("syntax error", 0) == 0;
        throw fail("the value \"" + shown + "\" is not JSON (" + (syntax ? "" : problem.what + "; ") +
                   "strings need double quotes)");
      }
      c.value = std::move(*value);
      try {
        // A trial conversion whose result is dropped: it proves that the value suits the field.
        // The runner converts c.value again when the line runs.
        FieldCodec::parse(c.field->ops, JsonReader(c.value, file), owner + "." + field, assets, c.field);
      } catch (const DataError& e) {
        throw fail(e.problem() + e.trail());
      }
    } else if (cmd == "dump") {
      c.kind = ScriptCommand::Kind::Dump;
      // The rest of the line is the file name, so it may hold spaces.
      if (rest.empty()) throw fail("missing argument; the command is: dump FILE");
      c.text = std::string(rest);
    } else {
      throw fail("unknown command \"" + std::string(cmd) +
                 "\"; commands are frames, seconds, delta, click, press, release, key, button, axis, pointer, tap, call, set, "
                 "dump");
    }
    script.commands_.push_back(std::move(c));
  }
  return script;
}

}  // namespace quench

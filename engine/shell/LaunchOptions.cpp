/*
 * Turns the argument list into filled options, or into one line of error text and no options at
 * all. A single table drives both parsing and the help text: each row pairs a flag's spelling with
 * a function that checks its value and stores it. The parser splits name from value, finds the row
 * and runs that function, and the first problem ends the parse. Paths are only checked for being
 * non-empty, since nothing here touches the disk.
 */
#include "engine/shell/LaunchOptions.h"

#include "engine/scene/FrameDelta.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <string_view>

namespace quench {

namespace {

// One row of the flag table; `value` doubles as the placeholder shown in the help and as the mark
// that the flag takes a value.
struct Flag {
  const char* name;
  const char* value;  ///< nullptr for flags without a value
  const char* help;
  // Stores the value; returns an error text, empty when it is fine.
  std::function<std::string(LaunchOptions&, const std::string&)> apply;
};

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" parses 12 but fails the end test. A value too big for T fails through `ec`, and leading
// spaces or a plus sign are refused.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Parses into a local first, so `out` stays unset when the text is bad or below 1.
std::string positiveInt(const std::string& flag, const std::string& v, std::optional<int>& out) {
  int n = 0;
  if (!parseNumber(v, n) || n < 1) return flag + " needs a whole number from 1 up, got '" + v + "'";
  out = n;
  return "";
}

std::string path(const std::string& flag, const std::string& v, std::optional<std::filesystem::path>& out) {
  if (v.empty()) return flag + " needs a path, got an empty one";
  out = v;
  return "";
}

// Built on the first call and kept for the whole process, so pointers to its rows stay valid.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      {"--headless", nullptr, "run without a window", [](LaunchOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--scene", "NAME|INDEX", "the first scene (default: index 0, the splash)",
       [](LaunchOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--scene needs a scene name or build index");
         o.scene = v;
         return std::string();
       }},
      {"--level", "N", "the mission to start with, for the game", [](LaunchOptions& o, const std::string& v) {
         return positiveInt("--level", v, o.level);
       }},
      {"--robot", "N", "the robot skin to start with, for the game", [](LaunchOptions& o, const std::string& v) {
         return positiveInt("--robot", v, o.robot);
       }},
      {"--data-dir", "DIR", "saves and the log (default: $XDG_DATA_HOME/quench)",
       [](LaunchOptions& o, const std::string& v) { return path("--data-dir", v, o.dataDir); }},
      {"--assets", "DIR", "scene and asset files (default: the source tree's assets/)",
       [](LaunchOptions& o, const std::string& v) { return path("--assets", v, o.assetsDir); }},
      {"--seed", "N", "seed of the random source (default 1)", [](LaunchOptions& o, const std::string& v) {
         uint64_t n = 0;
         if (!parseNumber(v, n)) return "--seed needs a whole number from 0 up, got '" + v + "'";
         o.seed = n;
         return std::string();
       }},
      {"--frames", "N", "stop after N frames (headless default: 600 without a script)",
       [](LaunchOptions& o, const std::string& v) {
         long n = 0;
         if (!parseNumber(v, n) || n < 0) return "--frames needs a whole number of frames from 0 up, got '" + v + "'";
         o.frames = n;
         return std::string();
       }},
      {"--delta", "SECONDS", "frame delta of headless runs (default 1/60)", [](LaunchOptions& o, const std::string& v) {
         double d = 0;
         // from_chars accepts "inf" and "nan" for a double, hence the finite test; the range is
         // checked before narrowing to float.
         if (!parseNumber(v, d) || !std::isfinite(d) || !FrameDelta::valid(d))
           return "--delta needs " + FrameDelta::range() + ", got '" + v + "'";
         o.delta = static_cast<float>(d);
         return std::string();
       }},
      {"--check-scenes", "[FILE...]", "load every scene and asset (or the files given) without running them, then exit",
       [](LaunchOptions& o, const std::string&) {
         o.checkScenes = true;
         return std::string();
       }},
      {"--script", "FILE", "play a script of commands (see engine/scripting/Script.h)",
       [](LaunchOptions& o, const std::string& v) { return path("--script", v, o.script); }},
      {"--dump-state", "FILE", "write the state as JSON when the run ends",
       [](LaunchOptions& o, const std::string& v) { return path("--dump-state", v, o.dumpState); }},
      {"--help", nullptr, "show this help", [](LaunchOptions& o, const std::string&) {
         // Only records the request: parsing goes on, so a bad flag after --help is still an
         // error.
         o.help = true;
         return std::string();
       }},
      {"--version", nullptr, "show the version", [](LaunchOptions& o, const std::string&) {
         o.version = true;
         return std::string();
       }},
  };
  return table;
}

}  // namespace

LaunchParse LaunchOptions::parse(const std::vector<std::string>& args) {
  LaunchOptions o;
  std::set<std::string> seen;
  auto error = [](std::string text) { return LaunchParse{std::nullopt, std::move(text) + "; see quench --help"}; };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h") arg = "--help";
    std::optional<std::string> inlineValue;
    // Splits at the first '=', so "--scene=a=b" gives the value "a=b". Arguments without the
    // leading dashes keep their '=' and are reported whole.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const Flag* flag = nullptr;
    for (const Flag& f : flags())
      if (arg == f.name) flag = &f;
    if (!flag) {
      if (arg.rfind("-", 0) == 0) return error("unknown flag '" + args[i] + "'");
      return error("unexpected argument '" + args[i] + "' (flags start with --)");
    }
    // Checked after -h became --help and the value was cut off, so "-h --help" and "--seed=1
    // --seed 2" both count as repeats.
    if (!seen.insert(arg).second) return error(arg + " is given twice");
    std::string value;
    // The one flag with an optional list, so it must be handled before the branch that demands a
    // value. It takes arguments up to the next one starting with "--"; with none, checkFiles stays
    // empty.
    if (arg == "--check-scenes") {
      if (inlineValue) o.checkFiles.push_back(*inlineValue);
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkFiles.push_back(args[++i]);
    } else if (flag->value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        // Only a double dash stops an argument from being a value: "--level -3" hands over "-3",
        // which the row's own check then refuses by name, while "--level --headless" reports a
        // missing value.
        value = args[++i];
      } else {
        return error(arg + " needs a value (" + flag->value + ")");
      }
    } else if (inlineValue) {
      return error(arg + " takes no value");
    }
    if (std::string problem = flag->apply(o, value); !problem.empty()) return error(problem);
  }
  return LaunchParse{o, ""};
}

std::string LaunchOptions::usage() {
  std::string text = "usage: quench [flags]\n";
  for (const Flag& f : flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // Pads to a common column; the test matters because resize would cut off a longer entry.
    if (left.size() < 28) left.resize(28, ' ');
    text += left + " " + f.help + "\n";
  }
  text += "Exit status: 0 done, 1 the data folder or dump could not be written, 2 bad flags, scene data or script.\n";
  return text;
}

}  // namespace quench

/*
 * Converts input bindings between built-in defaults, JSON text and a file on disk. Loading runs
 * from file to text to JSON to bindings, and a failure at an early stage ends in the defaults, so
 * the caller gets a usable set. Reading JSON starts from the defaults and replaces what the file
 * mentions; a bad entry is logged and skipped without stopping the rest. One key table serves both
 * directions, naming keys for the file and turning physical keys into engine keys, with SDL's own
 * scancode names as the fallback.
 */
#include "engine/platform/InputBindings.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/StrictJson.h"

namespace quench {
namespace {

using json = nlohmann::json;

// Physical keys with an engine name, in the engine's order.
const std::array<std::pair<SDL_Scancode, Key>, 59>& keyTable() {
  // Built once, on first use. The 59 rows are 26 letters, 10 digits, 11 single keys and 12
  // function keys; a new row needs the size raised everywhere it is written, or t[n++] runs past
  // the end.
  static const std::array<std::pair<SDL_Scancode, Key>, 59> table = [] {
    std::array<std::pair<SDL_Scancode, Key>, 59> t{};
    size_t n = 0;
    // Relies on A to Z being consecutive in both enums: i = 2 pairs SDL's C with the engine's C.
    for (int i = 0; i < 26; ++i)
      t[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<Key>(static_cast<int>(Key::A) + i)};
    // SDL numbers 1..9 then 0; the engine 0..9.
    t[n++] = {SDL_SCANCODE_0, Key::Num0};
    // The -1 lines up the two orders: i = 1 pairs SDL_SCANCODE_1 with Num0 + 1, and i = 9 pairs
    // SDL_SCANCODE_9 with Num0 + 9.
    for (int i = 1; i <= 9; ++i)
      t[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1), static_cast<Key>(static_cast<int>(Key::Num0) + i)};
    t[n++] = {SDL_SCANCODE_UP, Key::Up};
    t[n++] = {SDL_SCANCODE_DOWN, Key::Down};
    t[n++] = {SDL_SCANCODE_LEFT, Key::Left};
    t[n++] = {SDL_SCANCODE_RIGHT, Key::Right};
    t[n++] = {SDL_SCANCODE_SPACE, Key::Space};
    t[n++] = {SDL_SCANCODE_ESCAPE, Key::Escape};
    t[n++] = {SDL_SCANCODE_RETURN, Key::Enter};
    t[n++] = {SDL_SCANCODE_TAB, Key::Tab};
    t[n++] = {SDL_SCANCODE_BACKSPACE, Key::Backspace};
    t[n++] = {SDL_SCANCODE_LSHIFT, Key::LeftShift};
    t[n++] = {SDL_SCANCODE_LCTRL, Key::LeftControl};
    for (int i = 0; i < 12; ++i)
      t[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), static_cast<Key>(static_cast<int>(Key::F1) + i)};
    return t;
  }();
  return table;
}

void complain(const std::string& source, const std::string& pointer, const std::string& what) {
  Log::error("input settings " + source + " at " + pointer + ": " + what + "; that entry is left out");
}

// Bad elements are dropped one by one, so ["a", 5, "up"] yields the keys for "a" and "up" and one
// error at index 1. A value that is not a list yields an empty list, not the default keys.
std::vector<SDL_Scancode> readKeys(const json& arr, const std::string& source, const std::string& ptr) {
  std::vector<SDL_Scancode> out;
  if (!arr.is_array()) {
    complain(source, ptr, "expected a list of key names");
    return out;
  }
  for (size_t i = 0; i < arr.size(); ++i) {
    const std::string p = ptr + "/" + std::to_string(i);
    if (!arr[i].is_string()) {
      complain(source, p, "expected a key name");
      continue;
    }
    auto sc = InputBindings::scancodeFromName(arr[i].get<std::string>());
    if (!sc) {
      complain(source, p, "unknown key '" + arr[i].get<std::string>() + "' (use names like \"a\", \"up\", \"left ctrl\")");
      continue;
    }
    out.push_back(*sc);
  }
  return out;
}

// An empty result lets the caller keep the axis it already had.
std::optional<SDL_GameControllerAxis> readPadAxis(const json& v, const std::string& source, const std::string& ptr) {
  if (!v.is_string()) {
    complain(source, ptr, "expected a pad axis name such as \"leftx\"");
    return std::nullopt;
  }
  SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(v.get<std::string>().c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID) {
    complain(source, ptr, "unknown pad axis '" + v.get<std::string>() + "' (leftx, lefty, rightx, righty)");
    return std::nullopt;
  }
  return a;
}

// A JSON number that a float holds (1e300 does not: converting it would be undefined).
bool finiteFloat(const json& v) {
  // Callers check is_number() first, since get<double>() throws on other JSON types.
  const double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::string lowerKeyName(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

Key InputBindings::defaultEngineKey(SDL_Scancode sc) {
  for (auto& [s, k] : keyTable())
    if (s == sc) return k;
  return Key::None;
}

Key InputBindings::engineKey(SDL_Scancode sc) const {
  // A remap touches only the key it names: with "z" mapped to "w", Z reports W and W itself still
  // reports W.
  auto it = remap.find(sc);
  return it != remap.end() ? it->second : defaultEngineKey(sc);
}

std::optional<SDL_Scancode> InputBindings::scancodeFromName(const std::string& name) {
  // Engine names take precedence over SDL's. A name the engine knows but the table has no row for
  // still gets a try as an SDL name.
  if (auto k = keyFromName(name)) {
    for (auto& [s, key] : keyTable())
      if (key == *k) return s;
  }
  SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return sc;
}

std::string InputBindings::scancodeToName(SDL_Scancode sc) {
  Key k = defaultEngineKey(sc);
  if (k != Key::None) return keyName(k);
  // Lower-casing does not break reading back, because SDL compares scancode names without regard
  // to case: "Left Alt" is written as "left alt" and found again.
  return lowerKeyName(SDL_GetScancodeName(sc));
}

InputBindings InputBindings::defaults() {
  InputBindings b;
  // The braces follow the order of Button's fields: keys, mouse buttons, pad buttons. Pad A and B
  // also appear under Submit and Cancel below, so one press drives both names.
  b.buttons["Fire1"] = {{SDL_SCANCODE_LCTRL}, {0}, {SDL_CONTROLLER_BUTTON_A}};
  b.buttons["Fire2"] = {{SDL_SCANCODE_LALT}, {1}, {SDL_CONTROLLER_BUTTON_B}};
  b.padKeys = {{SDL_CONTROLLER_BUTTON_Y, Key::P},
               {SDL_CONTROLLER_BUTTON_X, Key::R},
               {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::T},
               {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::H}};
  // Menus on a game pad: the pad's cross moves the UI selection, A presses it, B goes back.
  b.buttons["Navigate Up"] = {{}, {}, {SDL_CONTROLLER_BUTTON_DPAD_UP}};
  b.buttons["Navigate Down"] = {{}, {}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}};
  b.buttons["Navigate Left"] = {{}, {}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}};
  b.buttons["Navigate Right"] = {{}, {}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
  b.buttons["Submit"] = {{SDL_SCANCODE_KP_ENTER}, {}, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}};
  b.buttons["Cancel"] = {{SDL_SCANCODE_ESCAPE}, {}, {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}};
  // The order is positive keys, negative keys, pad axis, invertPad; D or Right pushes the axis up,
  // A or Left pushes it down.
  b.axes["Horizontal"] = {{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT},
                          SDL_CONTROLLER_AXIS_LEFTX, false};
  // SDL's stick y grows downwards; the engine's Vertical grows forwards (up the stick).
  b.axes["Vertical"] = {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN},
                        SDL_CONTROLLER_AXIS_LEFTY, true};
  return b;
}

InputBindings InputBindings::fromJson(const json& j, const std::string& source) {
  // Starting from the defaults is what lets a missing section, or a single rejected number, keep
  // its built-in value.
  InputBindings b = defaults();
  if (!j.is_object()) {
    complain(source, "", "expected an object with \"buttons\" and \"axes\"");
    return b;
  }
  if (auto it = j.find("buttons"); it != j.end()) {
    if (!it->is_object()) {
      complain(source, "/buttons", "expected an object of button names");
    } else {
      // A "buttons" object replaces the whole default set: a file that lists only "Jump" has no
      // Fire1. The clear comes after the type check, so a section of the wrong type leaves the
      // defaults in place.
      b.buttons.clear();
      for (auto& [name, def] : it->items()) {
        const std::string ptr = "/buttons/" + name;
        if (!def.is_object()) {
          complain(source, ptr, "expected {\"keys\": [...], \"mouse\": [...], \"pad\": [...]}");
          // The defaults are already cleared, so a skipped name ends up with no binding at all.
          continue;
        }
        Button btn;
        if (def.contains("keys")) btn.keys = readKeys(def["keys"], source, ptr + "/keys");
        if (def.contains("mouse")) {
          const json& m = def["mouse"];
          // A value that is not an array runs this loop zero times and is reported once, after it.
          for (size_t i = 0; m.is_array() && i < m.size(); ++i) {
            // The range is checked at 64 bits before narrowing to int; otherwise 4294967296 could
            // turn into 0 and pass as the left button. A fraction such as 1.0 is not a JSON
            // integer and is refused.
            if (m[i].is_number_integer() && m[i].get<int64_t>() >= 0 && m[i].get<int64_t>() <= 2)
              btn.mouse.push_back(m[i].get<int>());
            else complain(source, ptr + "/mouse/" + std::to_string(i), "expected 0 (left), 1 (right) or 2 (middle)");
          }
          if (!m.is_array()) complain(source, ptr + "/mouse", "expected a list of mouse buttons");
        }
        if (def.contains("pad")) {
          const json& p = def["pad"];
          for (size_t i = 0; p.is_array() && i < p.size(); ++i) {
            // The string test comes first because get<std::string>() throws on other types; such
            // values then take the same error path as unknown names.
            SDL_GameControllerButton pb = p[i].is_string()
                                              ? SDL_GameControllerGetButtonFromString(p[i].get<std::string>().c_str())
                                              : SDL_CONTROLLER_BUTTON_INVALID;
            if (pb != SDL_CONTROLLER_BUTTON_INVALID) btn.pad.push_back(pb);
            else complain(source, ptr + "/pad/" + std::to_string(i), "expected a pad button name such as \"a\"");
          }
          if (!p.is_array()) complain(source, ptr + "/pad", "expected a list of pad buttons");
        }
        b.buttons[name] = std::move(btn);
      }
    }
  }
  if (auto it = j.find("axes"); it != j.end()) {
    if (!it->is_object()) {
      complain(source, "/axes", "expected an object of axis names");
    } else {
      // Axes are replaced as a whole too, so a file that lists only "Horizontal" has no
      // "Vertical".
      b.axes.clear();
      for (auto& [name, def] : it->items()) {
        const std::string ptr = "/axes/" + name;
        if (!def.is_object()) {
          complain(source, ptr, "expected {\"positive\": [...], \"negative\": [...], \"pad\": \"leftx\"}");
          continue;
        }
        Axis ax;
        if (def.contains("positive")) ax.positive = readKeys(def["positive"], source, ptr + "/positive");
        if (def.contains("negative")) ax.negative = readKeys(def["negative"], source, ptr + "/negative");
        // Null is accepted as "no pad axis", since toJson writes it for an axis without one;
        // ax.pad then stays SDL_CONTROLLER_AXIS_INVALID.
        if (def.contains("pad") && !def["pad"].is_null())
          if (auto a = readPadAxis(def["pad"], source, ptr + "/pad")) ax.pad = *a;
        if (def.contains("invertPad")) ax.invertPad = def["invertPad"].is_boolean() && def["invertPad"].get<bool>();
        b.axes[name] = std::move(ax);
      }
    }
  }
  // Unlike buttons and axes, the look settings are changed one by one: giving only "speed" keeps
  // the default pad axes.
  if (auto it = j.find("look"); it != j.end() && it->is_object()) {
    if (it->contains("padX"))
      if (auto a = readPadAxis((*it)["padX"], source, "/look/padX")) b.lookX = *a;
    if (it->contains("padY"))
      if (auto a = readPadAxis((*it)["padY"], source, "/look/padY")) b.lookY = *a;
    if (it->contains("speed")) {
      if ((*it)["speed"].is_number() && finiteFloat((*it)["speed"])) b.lookSpeed = (*it)["speed"].get<float>();
      else complain(source, "/look/speed", "expected a number");
    }
  }
  // Writes to out only when the value fits a float, so a missing or refused setting keeps its
  // default.
  auto number = [&](const char* key, float& out) {
    if (auto it = j.find(key); it != j.end()) {
      if (it->is_number() && finiteFloat(*it)) out = it->get<float>();
      else complain(source, std::string("/") + key, "expected a number");
    }
  };
  number("mouseSensitivity", b.mouseSensitivity);
  number("deadZone", b.deadZone);
  // Nothing is cleared here because the defaults hold no remaps. If two spellings name the same
  // physical key, the later one in the object's order wins.
  if (auto it = j.find("remap"); it != j.end() && it->is_object()) {
    for (auto& [from, to] : it->items()) {
      const std::string ptr = "/remap/" + from;
      auto sc = scancodeFromName(from);
      auto key = to.is_string() ? keyFromName(to.get<std::string>()) : std::nullopt;
      if (!sc) complain(source, ptr, "unknown physical key '" + from + "'");
      else if (!key) complain(source, ptr, "expected the name of an engine key such as \"w\" or \"space\"");
      else b.remap[*sc] = *key;
    }
  }
  if (auto it = j.find("padKeys"); it != j.end() && it->is_object()) {
    // An object here drops the default form keys, so an empty one leaves no pad button pressing an
    // engine key.
    b.padKeys.clear();
    for (auto& [from, to] : it->items()) {
      const std::string ptr = "/padKeys/" + from;
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(from.c_str());
      auto key = to.is_string() ? keyFromName(to.get<std::string>()) : std::nullopt;
      if (button == SDL_CONTROLLER_BUTTON_INVALID) complain(source, ptr, "unknown pad button '" + from + "'");
      else if (!key) complain(source, ptr, "expected the name of an engine key such as \"p\" or \"space\"");
      else b.padKeys[button] = *key;
    }
  }
  return b;
}

// Writes each section that fromJson reads, with the same key and control names, so the saved
// defaults load back as the same bindings.
json InputBindings::toJson() const {
  json j;
  auto keys = [](const std::vector<SDL_Scancode>& v) {
    json a = json::array();
    for (SDL_Scancode s : v) a.push_back(scancodeToName(s));
    return a;
  };
  j["buttons"] = json::object();
  for (auto& [name, b] : buttons) {
    json pad = json::array();
    for (auto p : b.pad) pad.push_back(SDL_GameControllerGetStringForButton(p));
    j["buttons"][name] = {{"keys", keys(b.keys)}, {"mouse", b.mouse}, {"pad", pad}};
  }
  j["axes"] = json::object();
  for (auto& [name, a] : axes) {
    json def = {{"positive", keys(a.positive)}, {"negative", keys(a.negative)}, {"invertPad", a.invertPad}};
    // SDL has no name for the invalid axis, so null stands for it and the reader takes it back as
    // unset.
    def["pad"] = a.pad == SDL_CONTROLLER_AXIS_INVALID ? json(nullptr) : json(SDL_GameControllerGetStringForAxis(a.pad));
    j["axes"][name] = def;
  }
  j["look"] = {{"padX", SDL_GameControllerGetStringForAxis(lookX)},
               {"padY", SDL_GameControllerGetStringForAxis(lookY)},
               {"speed", lookSpeed}};
  j["mouseSensitivity"] = mouseSensitivity;
  j["deadZone"] = deadZone;
  j["remap"] = json::object();
  for (auto& [sc, key] : remap) j["remap"][scancodeToName(sc)] = keyName(key);
  j["padKeys"] = json::object();
  for (auto& [button, key] : padKeys) j["padKeys"][SDL_GameControllerGetStringForButton(button)] = keyName(key);
  return j;
}

InputBindings InputBindings::parse(std::string_view text, const std::string& source) {
  StrictJson::Problem problem;
  StrictJson::Limits limits;
  // The limit leaves ample room for valid files while stopping runaway nesting during the parse.
  limits.maxDepth = 16;  // the deepest entry ("buttons" > name > "keys") is three deep
  const std::optional<json> j = StrictJson::parse(text, limits, problem);
  if (!j) {
    Log::error("input settings " + source + " is not valid JSON (" + problem.what + " at line " +
               std::to_string(problem.line) + ", column " + std::to_string(problem.column) +
               "); playing with the default bindings (fix the file, or delete it to have the defaults written again)");
    // Text that fails to parse yields no partial bindings; entry-by-entry recovery starts only
    // once the whole text is valid JSON.
    return defaults();
  }
  return fromJson(*j, source);
}

InputBindings InputBindings::loadOrCreate(const std::filesystem::path& file) {
  std::string text;
  // The size limit handed over is 1 << 20, or 1,048,576 bytes.
  const DataFile::Result read = DataFile::read(file, maxFileBytes, text);
  // Missing is tested before the general failure because it is the one case where writing is
  // right; a file that exists but cannot be read must not be overwritten with the defaults.
  if (read.status == DataFile::Status::Missing) {
    InputBindings b = defaults();
    std::string reason;
    // A failed write is only logged. The same defaults are returned either way, so a read-only
    // folder does not stop the game from having bindings.
    if (!AtomicFile::write(file, b.toJson().dump(2) + "\n", reason))
      Log::error("input settings: cannot write the default bindings to " + file.string() + " (" + reason +
                 "); playing with the defaults");
    return b;
  }
  if (!read) {
    Log::error("input settings: cannot read " + file.string() + " (" + read.problem +
               "); playing with the default bindings");
    return defaults();
  }
  return parse(text, file.string());
}

}  // namespace quench

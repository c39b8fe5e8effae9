#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"

namespace quench {

// Which keys, mouse buttons and game-pad controls drive the named buttons and axes, kept in
// input.json in the data folder (written with the defaults when missing):
//
//   {"buttons": {"Fire1": {"keys": ["left ctrl"], "mouse": [0], "pad": ["a"]}, ...},
//    "axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"],
//                            "pad": "leftx", "invertPad": false}, ...},
//    "look": {"padX": "rightx", "padY": "righty", "speed": 20},
//    "mouseSensitivity": 0.1, "deadZone": 0.19, "remap": {"z": "w"},
//    "padKeys": {"y": "p", "x": "r"}}
//
// Keys are physical keys named like the engine's keys ("a", "up", "left ctrl", "f1") or by
// SDL's scancode names ("Left Alt"); pad controls by SDL's names ("a", "b", "leftx").
// Mouse buttons: 0 left, 1 right, 2 middle. "remap" makes a physical key report another
// engine key. "padKeys" makes a pad button press an engine key (the transforming robot's form
// keys, by default: Y plane, X robot, right shoulder tank, left shoulder hit).
struct InputBindings {
  struct Button {
    std::vector<SDL_Scancode> keys;
    std::vector<int> mouse;
    std::vector<SDL_GameControllerButton> pad;
  };
  struct Axis {
    std::vector<SDL_Scancode> positive, negative;
    SDL_GameControllerAxis pad = SDL_CONTROLLER_AXIS_INVALID;
    bool invertPad = false;
  };
  std::map<std::string, Button> buttons;
  std::map<std::string, Axis> axes;
  SDL_GameControllerAxis lookX = SDL_CONTROLLER_AXIS_RIGHTX;
  SDL_GameControllerAxis lookY = SDL_CONTROLLER_AXIS_RIGHTY;
  float lookSpeed = 20;           ///< "Mouse X"/"Mouse Y" units per second at full right-stick deflection
  float mouseSensitivity = 0.1f;  ///< "Mouse X"/"Mouse Y" units per pixel of mouse motion
  float deadZone = 0.19f;         ///< stick deflection (0..1) read as none
  std::map<SDL_Scancode, Key> remap;
  std::map<SDL_GameControllerButton, Key> padKeys;

  static InputBindings defaults();

  // Reads bindings from JSON. Entries that cannot be used are error lines naming `source`, the
  // JSON pointer and what was expected, and are left out; missing sections keep the defaults.
  static InputBindings fromJson(const nlohmann::json& j, const std::string& source);
  nlohmann::json toJson() const;

  // Parses the text of a bindings file; text that is not JSON (or has a key twice, or is nested
  // absurdly deep) is one error line and the defaults.
  static InputBindings parse(std::string_view text, const std::string& source);
  // Reads `file`, or writes the defaults there when it does not exist. A file that cannot be
  // read or parsed is one error line; the defaults are used and the file is left as it is.
  static InputBindings loadOrCreate(const std::filesystem::path& file);
  static constexpr size_t maxFileBytes = size_t{1} << 20;

  // The engine key a physical key reports (after "remap"); Key::None for keys the engine
  // does not name.
  Key engineKey(SDL_Scancode sc) const;
  static Key defaultEngineKey(SDL_Scancode sc);
  // A physical key by engine name or SDL scancode name; nullopt when neither knows it.
  static std::optional<SDL_Scancode> scancodeFromName(const std::string& name);
  static std::string scancodeToName(SDL_Scancode sc);
};

}  // namespace quench

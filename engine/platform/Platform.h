#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/UrlOpener.h"

namespace quench {

class World;

struct PlatformSettings {
  std::string applicationId = "com.quench.firefighter";  ///< what the store knows the game by
  std::string storeHost = "play.google.com";             ///< the one host web addresses may name
  UrlOpener::Launcher launcher = UrlOpener::spawnDetached;  ///< tests inject a recorder

  // A headless run opens nothing: allowed addresses are only written to the log.
  static PlatformSettings headless() {
    PlatformSettings s;
    s.launcher = UrlOpener::logOnly;
    return s;
  }
};

// The device as the game sees it: its identifier, opening store pages, quitting, keeping the
// screen awake, and whether the window has focus. Find it with `world.findSystem<Platform>()`.
// Losing focus releases held input (the window backend does that) and is reported here; it
// pauses nothing.
class Platform final : public Subsystem {
 public:
  explicit Platform(World& world, PlatformSettings settings = {});

  const std::string& applicationId() const { return settings_.applicationId; }
  const std::string& storeHost() const { return settings_.storeHost; }

  // Opens an https address of the store's host in the browser; anything else is an error line.
  bool openUrl(std::string_view url);
  // Asks the world to stop after this frame.
  void quit();

  // Whether the screen should stay on while the game runs (no dimming, no screen saver).
  // The window backend applies it; headless runs only keep the flag.
  void setKeepScreenAwake(bool awake) { keepAwake_ = awake; }
  bool keepScreenAwake() const { return keepAwake_; }

  bool focused() const { return focused_; }
  // Called by the window backend.
  void setFocused(bool focused);
  // Raised with the new state each time focus changes.
  Event<bool> focusChanged;

 private:
  World& world_;
  PlatformSettings settings_;
  UrlOpener opener_;
  bool keepAwake_ = false;
  bool focused_ = true;
};

}  // namespace quench

/*
 * Passes address requests to the URL opener and quit requests to the world, and raises the focus
 * event only when the focus state really changes.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"

namespace quench {

Platform::Platform(World& world, PlatformSettings settings)
    : world_(world), settings_(std::move(settings)), opener_({settings_.storeHost}, settings_.launcher) {}

bool Platform::openUrl(std::string_view url) { return opener_.open(url); }

void Platform::quit() { world_.requestQuit(); }

void Platform::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  focusChanged.raise(focused);
}

}  // namespace quench

#pragma once
#include <stdexcept>
#include <string>

namespace quench {

// No window could be opened (no display, no OpenGL 3.3, the renderer failed). The message is
// one line saying what failed and how to run instead (--headless or under xvfb-run).
class WindowError : public std::runtime_error {
 public:
  explicit WindowError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quench

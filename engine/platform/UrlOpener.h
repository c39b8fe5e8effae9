#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quench {

// Opens web addresses in the desktop's browser by running `xdg-open` with the address as its
// one argument (never through a shell). Only https addresses whose host is in the allow list
// are opened; anything else is refused with an error line.
class UrlOpener {
 public:
  // Runs `program` with `args` (not including the program name itself) and does not wait for
  // it to finish. False when it could not be started. Injected by tests.
  using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

  explicit UrlOpener(std::vector<std::string> allowedHosts, Launcher launcher = spawnDetached);

  // True when the address was handed to xdg-open.
  bool open(std::string_view url) const;
  // Empty when `url` may be opened, else why not.
  std::string refusal(std::string_view url) const;

  // The real launcher: posix_spawnp, with the child reaped in the background.
  static bool spawnDetached(const std::string& program, const std::vector<std::string>& args);
  // For headless runs and scenarios: writes "open web address (headless): URL" to the log and
  // starts nothing.
  static bool logOnly(const std::string& program, const std::vector<std::string>& args);

 private:
  std::vector<std::string> hosts_;
  Launcher launcher_;
};

}  // namespace quench

/*
 * Picks the folder for saves and checks it before handing it out. The choice falls from the
 * override to the environment and then to the password database; whichever wins passes the same
 * steps of creating, checking the kind and checking access.
 */
#include "engine/core/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace quench {

namespace {

std::filesystem::path homeDirectory() {
  // An empty $HOME counts as unset; used as it is, it would give the relative path
  // .local/share/quench, which depends on the working directory.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // No $HOME (a bare service environment): ask the password database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with `found` left null, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    // pw_dir points into `buffer`; the returned path copies the text before the buffer goes.
    return found->pw_dir;
  }
  throw std::runtime_error(
      "Cannot find a folder for saves: neither $XDG_DATA_HOME nor $HOME is set and the user has "
      "no home folder. Pass --data-dir with a writable folder.");
}

std::filesystem::path defaultDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '\0') {
    const std::filesystem::path base = xdg;
    if (base.is_absolute()) return base / "quench";
  }
  return homeDirectory() / ".local" / "share" / "quench";
}

}  // namespace

std::filesystem::path resolveDataDirectory(const std::optional<std::filesystem::path>& override) {
  const std::filesystem::path dir =
      override && !override->empty() ? *override : defaultDirectory();
  const std::string advice = " Pass --data-dir with a writable folder, or fix the permissions.";

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    throw std::runtime_error("Cannot create the data folder '" + dir.string() +
                             "': " + ec.message() + "." + advice);
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    throw std::runtime_error("The data folder '" + dir.string() +
                             "' exists but is not a folder." + advice);
  }
  // Making a file in a folder takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    const int err = errno;
    throw std::runtime_error("The data folder '" + dir.string() + "' is not writable: " +
                             std::strerror(err) + "." + advice);
  }
  return dir;
}

}  // namespace quench

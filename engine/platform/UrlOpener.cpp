/*
 * Checks an address against fixed rules and the host list, then hands it to a launcher. open()
 * asks refusal() for a reason first; an empty reason lets the launcher run, and otherwise the
 * reason is logged with a shortened copy of the address. The launcher is a replaceable function,
 * either spawnDetached, which starts a real process, or logOnly.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace quench {
namespace {

std::string lowerUrlPart(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

constexpr size_t kMaxUrlLength = 2048;

}  // namespace

UrlOpener::UrlOpener(std::vector<std::string> allowedHosts, Launcher launcher)
    : launcher_(std::move(launcher)) {
  // Stored in lower case because refusal() lowers the host before an exact comparison; subdomains
  // of a listed host do not match.
  for (auto& h : allowedHosts) hosts_.push_back(lowerUrlPart(h));
}

std::string UrlOpener::refusal(std::string_view url) const {
  if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return "the address holds spaces, control or non-ASCII characters";
  constexpr std::string_view scheme = "https://";
  if (url.size() < scheme.size() || lowerUrlPart(url.substr(0, scheme.size())) != scheme)
    return "only https addresses are opened";
  std::string_view rest = url.substr(scheme.size());
  // Without a path, query or fragment this is npos, and substr then takes the whole rest.
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.find('@') != std::string_view::npos) return "addresses with a user name are not opened";
  std::string host = lowerUrlPart(authority);
  // Only the default port is dropped: "Example.com:443" becomes "example.com", while
  // "example.com:8443" keeps its port and fails the lookup unless listed that way.
  if (host.size() > 4 && host.compare(host.size() - 4, 4, ":443") == 0) host.resize(host.size() - 4);
  if (host.empty()) return "the address names no host";
  if (std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end()) return "the host '" + host + "' is not allowed";
  return {};
}

bool UrlOpener::open(std::string_view url) const {
  const std::string why = refusal(url);
  if (!why.empty()) {
    // Cut to 200 bytes with odd bytes replaced, so a refused address cannot break or flood the log
    // line.
    std::string shown(url.substr(0, 200));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    Log::error("open web address refused: " + why + ": '" + shown + "'");
    return false;
  }
  if (!launcher_ || !launcher_("xdg-open", {std::string(url)})) {
    Log::error("open web address: could not run xdg-open for '" + std::string(url) +
               "'; install xdg-utils (apt-get install xdg-utils) to open links from the game");
    return false;
  }
  return true;
}

bool UrlOpener::logOnly(const std::string&, const std::vector<std::string>& args) {
  Log::info("open web address (headless): " + (args.empty() ? std::string() : args.front()));
  return true;
}

bool UrlOpener::spawnDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> owned;
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once `owned` is complete, as further growth could move the strings. It
  // must also outlive the spawn call.
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (rc != 0) {
    Log::error("cannot start " + program + ": " + std::strerror(rc));
    return false;
  }
  // The browser may outlive this call by far; a background wait keeps it from lingering as
  // a zombie without blocking the frame.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; the exit status is not used.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace quench

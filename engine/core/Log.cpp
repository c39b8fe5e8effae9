/*
 * Sends each log line to up to three places under one mutex: a bounded in-memory list, standard
 * error and an open file. Public calls take the lock, then work on the one shared state;
 * writeLocked does the writing and expects the lock to be held already. LogCapture keeps no lines
 * of its own: its queries copy the shared list and search the copy, so lines logged by other
 * threads show up too.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace quench {

namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> recent;
  std::FILE* file = nullptr;
  bool toStderr = true;
};

// Never destroyed: objects torn down at exit may still log, and must not find a dead mutex.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

const char* prefix(LogLevel level) { return level == LogLevel::Error ? "error: " : "info: "; }

// Caller holds the mutex.
void writeLocked(LogState& s, LogLevel level, std::string_view text) {
  // Stored without prefix or newline, so captured text compares equal to what the caller passed.
  // With 10000 lines held, the next one pushes out the oldest.
  s.recent.push_back(LogLine{level, std::string(text)});
  while (s.recent.size() > Log::recentCapacity) s.recent.pop_front();

  // One fwrite per sink so lines from different processes sharing stderr stay whole.
  std::string line = prefix(level);
  line.append(text);
  line.push_back('\n');
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  if (s.file != nullptr) {
    // Flushed per line so the file holds everything up to a crash.
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
  }
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }

void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  writeLocked(s, level, text);
}

bool Log::openFile(const std::filesystem::path& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so a failed open leaves no file at all.
  if (s.file != nullptr) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  std::FILE* f = std::fopen(path.c_str(), "ae");  // 'e': close-on-exec, so children don't hold it
  if (f == nullptr) {
    // Saved first, since building the message may change errno.
    const int err = errno;
    // Log::error would lock the non-recursive mutex a second time on this thread.
    writeLocked(s, LogLevel::Error,
                "Cannot open the log file '" + path.string() + "': " + std::strerror(err) +
                    ". Logging goes on to standard error only; check that the folder exists and "
                    "is writable.");
    return false;
  }
  s.file = f;
  return true;
}

void Log::setStderrEnabled(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

bool Log::stderrEnabled() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.toStderr;
}

std::vector<LogLine> Log::recent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.recent.begin(), s.recent.end()};
}

void Log::clearRecent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.recent.clear();
}

// The initializer reads the old setting before the body turns standard error off. The list cleared
// is the shared one, so a nested capture also empties what the outer one sees.
LogCapture::LogCapture() : previousStderr_(Log::stderrEnabled()) {
  Log::clearRecent();
  Log::setStderrEnabled(false);
}

LogCapture::~LogCapture() { Log::setStderrEnabled(previousStderr_); }

std::vector<LogLine> LogCapture::lines() const { return Log::recent(); }

bool LogCapture::contains(std::string_view exactText) const { return count(exactText) > 0; }

bool LogCapture::containsSubstring(std::string_view part) const {
  const auto all = lines();
  return std::any_of(all.begin(), all.end(), [&](const LogLine& l) {
    return l.text.find(part) != std::string::npos;
  });
}

int LogCapture::count(std::string_view exactText) const {
  const auto all = lines();
  // A search for "info: ready" does not count a line logged as "ready".
  return static_cast<int>(std::count_if(all.begin(), all.end(),
                                        [&](const LogLine& l) { return l.text == exactText; }));
}

bool LogCapture::hasErrors() const {
  const auto all = lines();
  return std::any_of(all.begin(), all.end(),
                     [](const LogLine& l) { return l.level == LogLevel::Error; });
}

}  // namespace quench

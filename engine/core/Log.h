#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quench {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine log. Lines go to standard error, to an optional file beside the saves, and to an
// in-memory list that tests and the inspector read. Safe to call from any thread (the scene
// loader logs from its worker). Texts are written byte for byte as given.
class Log {
 public:
  static void info(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Lines also go to this file, appended, one line each ("info: text" / "error: text").
  // An empty path closes the current file. Returns false, and logs an error line naming the
  // path and the reason, if the file cannot be opened; the log then has no file.
  static bool openFile(const std::filesystem::path& path);
  // Standard error is on by default; its lines look like "info: text".
  static void setStderrEnabled(bool enabled);

  // The most recent lines (at most recentCapacity; older ones are dropped), oldest first.
  static std::vector<LogLine> recent();
  static void clearRecent();

  static constexpr size_t recentCapacity = 10000;

 private:
  friend class LogCapture;
  static bool stderrEnabled();
};

// For tests: clears the recent lines and silences standard error while alive; the previous
// standard-error setting comes back when it goes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // True if a line's text equals exactText exactly.
  bool contains(std::string_view exactText) const;
  bool containsSubstring(std::string_view part) const;
  int count(std::string_view exactText) const;
  bool hasErrors() const;

 private:
  bool previousStderr_;
};

}  // namespace quench

#pragma once
#include <stdexcept>
#include <string>

namespace quench {

// A script line that cannot run: the script's file, the 1-based line and what is wrong.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string file, int line, const std::string& problem)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem), file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

}  // namespace quench

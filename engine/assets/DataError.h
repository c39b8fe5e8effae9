#pragma once
#include <stdexcept>
#include <string>

namespace quench {

// Bad data in a scene, template or asset file: which file, where in it (a JSON pointer such as
// "/objects/3/components/1/fields/speed", empty for the whole file) and what was wrong. Thrown
// by the readers, caught where one message is reported; the world is never touched by then.
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string pointer, std::string problem);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& problem() const { return problem_; }
  // "(needed by scenes/Demo.json at /objects/0/...)" notes, innermost first.
  const std::string& trail() const { return trail_; }

  // The same error, noted as met while reading `file` at `pointer`.
  DataError neededBy(const std::string& file, const std::string& pointer) const;
  // The one line reported for it.
  std::string message() const;

 private:
  std::string file_, pointer_, problem_, trail_;
};

}  // namespace quench

/*
 * Builds the text of a data error from its file, pointer, problem and trail of dependent files.
 * The parts are kept apart so that the line can be composed again as the trail grows.
 */
#include "engine/assets/DataError.h"

namespace quench {

namespace {
std::string compose(const std::string& file, const std::string& pointer, const std::string& problem,
                    const std::string& trail) {
  std::string m = "Cannot load " + (file.empty() ? std::string("(unnamed data)") : file);
  if (!pointer.empty()) m += " at " + pointer;
  m += ": " + problem;
  m += trail;
  return m;
}
}  // namespace

// The base class is initialized first, so compose reads the strings before they are moved into the
// members.
DataError::DataError(std::string file, std::string pointer, std::string problem)
    : std::runtime_error(compose(file, pointer, problem, "")),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      problem_(std::move(problem)) {}

// Returns a copy with one more note at the end of the trail. The copy's what() stays without the
// trail; message() includes it.
DataError DataError::neededBy(const std::string& file, const std::string& pointer) const {
  DataError e(file_, pointer_, problem_);
  e.trail_ = trail_ + " (needed by " + file + (pointer.empty() ? "" : " at " + pointer) + ")";
  return e;
}

std::string DataError::message() const { return compose(file_, pointer_, problem_, trail_); }

}  // namespace quench

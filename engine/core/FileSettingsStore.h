#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/SettingsStore.h"

namespace quench {

// Settings saved as a JSON object {"key": int, ...} in one file.
//
// Every change is a read-modify-write under an exclusive flock on "<file>.lock": the current file
// is read again first (so keys written by another process are kept), the change applied, and the
// whole map written to a fresh temp file beside it, fsynced, renamed over the file, and the folder
// fsynced. A crash at any moment leaves the old or the new file, never a torn one.
//
// Reads come from memory. A file that cannot be used (not JSON, values that are not 32-bit whole
// numbers, a key twice, larger than any settings file, or no plain file at all: a folder, a FIFO,
// a link to a device) is reported in one error line, renamed aside
// ("<file>.broken-YYYYmmdd-HHMMSS") with its bytes intact, and the store starts empty.
// A symbolic link is followed: saves land in the file it names and the link stays.
// A failed save is reported and counted; the value still changes in memory so play goes on.
// One store is used from one thread (the game's); other processes are what the lock is for.
class FileSettingsStore final : public SettingsStore {
 public:
  // Loads the file now; a missing file is simply empty.
  explicit FileSettingsStore(std::filesystem::path file);

  const std::filesystem::path& path() const;

  int32_t getInt(std::string_view key, int32_t defaultValue = 0) const override;
  void setInt(std::string_view key, int32_t value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  std::map<std::string, int32_t> all() const override;
  int failedSaves() const override { return failedSaves_; }
  size_t unsavedChanges() const override { return pending_.size(); }

  using Values = std::map<std::string, int32_t, std::less<>>;
  // Reads the text of a settings file into `result`; returns what is wrong with it, empty if
  // nothing is. A refused text leaves `result` as it was.
  static std::string parseText(std::string_view text, Values& result);

  // The largest settings file read; the game's own stay under a kilobyte.
  static constexpr size_t maxFileBytes = size_t{1} << 20;

 private:
  enum class ReadOutcome { Loaded, Missing, Broken, Unreadable };

  // Reads the file into `out` (left empty unless Loaded). Broken and unreadable files are
  // reported here; broken ones are also moved aside.
  ReadOutcome readFile(Values& out) const;
  // Renames `entry` aside, reporting `problem`; `entry` is the file or, for a link to something
  // that is no plain file, the link itself.
  void moveAside(const std::filesystem::path& entry, const std::string& problem) const;
  // Re-reads under the lock, applies the pending changes and writes if the file's content
  // changes; `what` names the key in messages.
  void commit(std::string_view what);
  // Writes `values` atomically and durably; on failure returns false with the reason.
  bool writeFile(const Values& values, std::string& reason) const;

  std::filesystem::path path_;
  std::filesystem::path lockPath_;
  Values values_;
  // Changes not yet on disk (nothing: the key was deleted), kept until a save succeeds.
  std::map<std::string, std::optional<int32_t>, std::less<>> pending_;
  int failedSaves_ = 0;
  // Why the file could not be read the last time, so a save does not repeat the whole story.
  mutable std::string unreadable_;
};

}  // namespace quench

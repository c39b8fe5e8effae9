#include "engine/core/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/StrictJson.h"

namespace quench {

namespace {

using Json = nlohmann::json;

std::string errnoText(int err) { return std::strerror(err); }

// Holds an exclusive flock on the lock file for its lifetime. The file is opened afresh each
// time (close-on-exec) so a forked child never shares our lock.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
  }

  bool acquire(const std::filesystem::path& lockPath, std::string& reason) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      const int err = errno;
      reason = "cannot open the lock file " + DataFile::quoted(lockPath) + " (" + errnoText(err) + ")";
      return false;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      const int err = errno;
      if (err == EINTR) continue;
      reason = "cannot lock " + DataFile::quoted(lockPath) + " (" + errnoText(err) + ")";
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::string FileSettingsStore::parseText(std::string_view text, Values& result) {
  // Filled here and handed over whole, so a refused text leaves `result` as it was.
  Values out;
  StrictJson::Problem problem;
  // The file is one flat object: anything nested deeper is refused before it is built.
  StrictJson::Limits limits;
  limits.maxDepth = 4;
  const std::optional<Json> parsed = StrictJson::parse(text, limits, problem);
  if (!parsed) {
    return "it is not valid JSON (" + problem.what + " at line " + std::to_string(problem.line) + ", column " +
           std::to_string(problem.column) + ")";
  }
  const Json& json = *parsed;
  if (!json.is_object()) {
    return std::string("it holds a JSON ") + json.type_name() +
           " where an object of names and whole numbers was expected";
  }
  for (const auto& [key, value] : json.items()) {
    if (!value.is_number_integer()) {
      std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
      if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
      return "the value of \"" + key + "\" (" + shown + ") is not a whole number";
    }
    const bool fits =
        value.is_number_unsigned()
            ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
            : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                  value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) return "the value of \"" + key + "\" (" + value.dump() + ") is outside the 32-bit range";
    out.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
  }
  result = std::move(out);
  return {};
}

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : path_(std::move(file)), lockPath_(path_.string() + ".lock") {
  FileLock lock;
  std::string reason;
  // Without the lock (a read-only folder, say) the file can still be read; saves will report.
  const bool locked = lock.acquire(lockPath_, reason);
  if (locked) {
    std::string why;
    if (const auto target = AtomicFile::target(path_, why)) AtomicFile::removeStaleTemps(*target);
  }
  readFile(values_);
}

const std::filesystem::path& FileSettingsStore::path() const { return path_; }

int32_t FileSettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettingsStore::setInt(std::string_view key, int32_t value) {
  // Memory first, so a failed save still leaves the game seeing the new value.
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), value);
  commit(key);
}

bool FileSettingsStore::hasKey(std::string_view key) const { return values_.contains(key); }

void FileSettingsStore::deleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
  commit(key);
}

std::map<std::string, int32_t> FileSettingsStore::all() const {
  return {values_.begin(), values_.end()};
}

FileSettingsStore::ReadOutcome FileSettingsStore::readFile(Values& out) const {
  out.clear();
  std::string text;
  const DataFile::Result read = DataFile::read(path_, maxFileBytes, text);
  switch (read.status) {
    case DataFile::Status::Read:
      break;
    case DataFile::Status::Missing:
      unreadable_.clear();
      return ReadOutcome::Missing;
    case DataFile::Status::NotRegular:
      // A folder, a FIFO or a device holds no settings; renaming the entry (or the link that
      // leads there) aside touches nothing inside it and lets saves make a plain file again.
      moveAside(path_, read.problem);
      return ReadOutcome::Broken;
    case DataFile::Status::TooLarge: {
      std::string why;
      moveAside(AtomicFile::target(path_, why).value_or(path_), read.problem);
      return ReadOutcome::Broken;
    }
    case DataFile::Status::Unreadable: {
      // Not moved aside: the bytes may be fine (wrong owner, say) and worth the player's fix.
      const bool first = unreadable_.empty();
      unreadable_ = read.problem;
      if (first) {
        Log::error("Cannot read the settings file " + DataFile::quoted(path_) + ": " + read.problem +
                   ". Play goes on with the settings in memory, which are not saved until the file "
                   "can be read; give this user read and write access to it.");
      }
      return ReadOutcome::Unreadable;
    }
  }
  unreadable_.clear();
  Values parsed;
  if (std::string problem = parseText(text, parsed); !problem.empty()) {
    std::string why;
    moveAside(AtomicFile::target(path_, why).value_or(path_), problem);
    return ReadOutcome::Broken;
  }
  out = std::move(parsed);
  return ReadOutcome::Loaded;
}

void FileSettingsStore::moveAside(const std::filesystem::path& entry, const std::string& problem) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  const std::string base = entry.string() + ".broken-" + stamp;
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) || ec; ++n) {
    if (ec) break;  // cannot even look; let rename report it
    aside = base + "-" + std::to_string(n);
  }
  const std::string head = "Settings file " + DataFile::quoted(path_) + " cannot be read: " + problem + ". ";
  if (::rename(entry.c_str(), aside.c_str()) != 0) {
    const int err = errno;
    Log::error(head + "Moving it aside to " + DataFile::quoted(aside) + " failed (" + errnoText(err) +
               "), so the next save tries to replace it; play goes on with fresh settings.");
    return;
  }
  Log::error(head + "It was kept aside as " + DataFile::quoted(aside) +
             " and play goes on with fresh settings.");
}

void FileSettingsStore::commit(std::string_view what) {
  const std::string failHead = "Could not save the setting \"" + std::string(what) + "\" to " +
                               DataFile::quoted(path_) + ": ";
  const std::string failTail =
      ". The value is kept in memory and goes to disk with the next save that succeeds; free "
      "some disk space or check that the folder is writable.";

  auto failed = [&](const std::string& reason) {
    ++failedSaves_;
    Log::error(failHead + reason + failTail);
  };

  FileLock lock;
  std::string reason;
  if (!lock.acquire(lockPath_, reason)) {
    failed(reason);
    return;
  }

  Values current;
  bool mustWrite = false;
  switch (readFile(current)) {
    case ReadOutcome::Loaded:
    case ReadOutcome::Missing:
      break;
    case ReadOutcome::Broken:
      // Already reported and moved aside; what this store knows is the best left.
      current = values_;
      mustWrite = true;
      break;
    case ReadOutcome::Unreadable:
      // Writing now would replace a file we could not even look at.
      failed("the file cannot be read (" + unreadable_ + "), so it is not replaced");
      return;
  }

  // Every change not yet on disk goes in, also those of saves that failed before: a full disk
  // that frees up must not leave earlier progress only in memory.
  Values updated = current;
  for (const auto& [key, value] : pending_) {
    if (value) {
      updated.insert_or_assign(key, *value);
    } else if (const auto it = updated.find(key); it != updated.end()) {
      updated.erase(it);
    }
  }
  // An unchanged file already holds the value durably (whoever wrote it fsynced it).
  if (mustWrite || updated != current) {
    if (!writeFile(updated, reason)) {
      failed(reason);
      return;
    }
  }
  pending_.clear();
  // The file is the truth: pick up what other processes saved meanwhile.
  values_ = std::move(updated);
}

bool FileSettingsStore::writeFile(const Values& values, std::string& reason) const {
  Json json = Json::object();
  for (const auto& [key, value] : values) json[key] = value;
  // A key that is not valid UTF-8 is stored with U+FFFD rather than blocking every later save.
  const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  return AtomicFile::write(path_, text, reason);
}

}  // namespace quench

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

#include "engine/core/Log.h"

namespace quench {

namespace {

using Json = nlohmann::json;

std::string errnoText(int err) { return std::strerror(err); }

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + s + "'" when optimising.
std::string quoted(const std::filesystem::path& p) {
  std::string out = "'";
  out += p.string();
  out += '\'';
  return out;
}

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
      reason = "cannot open the lock file " + quoted(lockPath) + " (" + errnoText(err) + ")";
      return false;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      const int err = errno;
      if (err == EINTR) continue;
      reason = "cannot lock " + quoted(lockPath) + " (" + errnoText(err) + ")";
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// Reads the whole file. Returns 0, or the errno of the failure (ENOENT for a missing file).
int readWhole(const std::filesystem::path& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  out.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      return err;
    }
  }
  ::close(fd);
  return 0;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Parses the settings text. Returns an empty string on success, else what is wrong with it.
std::string parseValues(const std::string& text, std::map<std::string, int32_t, std::less<>>& out) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // nlohmann's text is "[json.exception.parse_error.101] parse error at ...; last read: '...'";
    // keep the position and reason, drop the id and the raw bytes that may not be printable.
    std::string what = e.what();
    if (const auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    if (const auto last = what.find("; last read"); last != std::string::npos) what.erase(last);
    return "it is not valid JSON (" + what + ")";
  }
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
  return {};
}

std::string tempPrefix(const std::filesystem::path& file) {
  return file.filename().string() + ".tmp-";
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : path_(std::move(file)), lockPath_(path_.string() + ".lock") {
  FileLock lock;
  std::string reason;
  // Without the lock (a read-only folder, say) the file can still be read; saves will report.
  const bool locked = lock.acquire(lockPath_, reason);
  if (locked) removeStaleTempFiles();
  readFile(values_);
}

const std::filesystem::path& FileSettingsStore::path() const { return path_; }

int32_t FileSettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettingsStore::setInt(std::string_view key, int32_t value) {
  // Memory first, so a failed save still leaves the game seeing the new value.
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  commit(key, [&](Values& v) {
    if (const auto it = v.find(key); it != v.end()) {
      it->second = value;
    } else {
      v.emplace(std::string(key), value);
    }
  });
}

bool FileSettingsStore::hasKey(std::string_view key) const { return values_.contains(key); }

void FileSettingsStore::deleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  commit(key, [&](Values& v) {
    if (const auto it = v.find(key); it != v.end()) v.erase(it);
  });
}

std::map<std::string, int32_t> FileSettingsStore::all() const {
  return {values_.begin(), values_.end()};
}

std::filesystem::path FileSettingsStore::folder() const {
  const auto parent = path_.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

FileSettingsStore::ReadOutcome FileSettingsStore::readFile(Values& out) const {
  out.clear();
  std::string text;
  if (const int err = readWhole(path_, text); err != 0) {
    if (err == ENOENT) return ReadOutcome::Missing;
    // Not moved aside: the bytes may be fine (wrong owner, say) and worth the player's fix.
    Log::error("Cannot read the settings file " + quoted(path_) + ": " + errnoText(err) +
               ". Play goes on with the settings in memory, which are not saved until the file "
               "can be read; check its permissions.");
    return ReadOutcome::Unreadable;
  }
  Values parsed;
  if (std::string problem = parseValues(text, parsed); !problem.empty()) {
    moveAside(problem);
    return ReadOutcome::Broken;
  }
  out = std::move(parsed);
  return ReadOutcome::Loaded;
}

void FileSettingsStore::moveAside(const std::string& problem) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  const std::string base = path_.string() + ".broken-" + stamp;
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec) || ec; ++n) {
    if (ec) break;  // cannot even look; let rename report it
    aside = base + "-" + std::to_string(n);
  }
  const std::string head = "Settings file " + quoted(path_) + " cannot be read: " + problem + ". ";
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    const int err = errno;
    Log::error(head + "Moving it aside to " + quoted(aside) + " failed (" + errnoText(err) +
               "), so the next save replaces it; play goes on with fresh settings.");
    return;
  }
  Log::error(head + "It was kept aside as " + quoted(aside) +
             " and play goes on with fresh settings.");
}

void FileSettingsStore::commit(std::string_view what, const std::function<void(Values&)>& change) {
  const std::string failHead = "Could not save the setting \"" + std::string(what) + "\" to " +
                               quoted(path_) + ": ";
  const std::string failTail =
      ". The value is kept for this session only; free some disk space or check that the "
      "folder is writable.";

  FileLock lock;
  std::string reason;
  if (!lock.acquire(lockPath_, reason)) {
    Log::error(failHead + reason + failTail);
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
      return;  // reported; writing now would replace a file we could not even look at
  }

  Values updated = current;
  change(updated);
  // An unchanged file already holds the value durably (whoever wrote it fsynced it).
  if (mustWrite || updated != current) {
    if (!writeFile(updated, reason)) {
      Log::error(failHead + reason + failTail);
      return;
    }
  }
  // The file is the truth: pick up what other processes saved meanwhile.
  values_ = std::move(updated);
}

bool FileSettingsStore::writeFile(const Values& values, std::string& reason) const {
  Json json = Json::object();
  for (const auto& [key, value] : values) json[key] = value;
  // A key that is not valid UTF-8 is stored with U+FFFD rather than blocking every later save.
  const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  // Unique per process and call; O_EXCL guards against a leftover of a dead process with our pid.
  static std::atomic<uint64_t> counter{0};
  const std::filesystem::path dir = folder();
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir / (tempPrefix(path_) + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    reason = "cannot create a temp file in " + quoted(dir) + " (" + errnoText(err) + ")";
    return false;
  }

  // `step` names what failed; errno is read before anything else can change it.
  auto fail = [&](const char* step) {
    const int err = errno;
    reason = std::string(step) + " " + quoted(temp) + " failed (" + errnoText(err) + ")";
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!writeAll(fd, text)) return fail("writing");
  if (::fsync(fd) != 0) return fail("flushing to disk");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("closing");
  if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("renaming over the file");

  // The rename itself is only durable once the folder's entry is on disk.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    const int err = errno;
    reason = "the file was replaced but flushing the folder " + quoted(dir) +
             " to disk failed (" + errnoText(err) + ")";
    if (dirFd >= 0) ::close(dirFd);
    return false;
  }
  ::close(dirFd);
  return true;
}

void FileSettingsStore::removeStaleTempFiles() const {
  const std::string prefix = tempPrefix(path_);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder(), ec);
  // An unreadable folder shows up as a save error later.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code removeError;
    if (name.starts_with(prefix)) std::filesystem::remove(it->path(), removeError);
  }
}

}  // namespace quench

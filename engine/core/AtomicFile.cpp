/*
 * Replaces a file so that readers find either the old contents or the complete new ones. write()
 * follows links with target(), fills a temp file beside the destination, flushes and closes it,
 * renames it into place and then flushes the folder. removeStaleTemps() recognizes leftovers by
 * the prefix write() gives them. Failures in target() and write() come back with `reason` set.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/DataFile.h"

namespace quench {

namespace {

// write() may take fewer bytes than asked: if 4 of 10 go out, the next pass starts at offset 4
// with 6 left. An interrupted call is simply repeated.
bool writeAll(int fd, std::string_view data) {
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

std::filesystem::path folderOf(const std::filesystem::path& file) {
  // A bare name such as "save.json" has an empty parent path, which cannot be opened as a folder.
  const auto parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

std::string AtomicFile::tempPrefix(const std::filesystem::path& target) {
  return target.filename().string() + ".tmp-";
}

std::optional<std::filesystem::path> AtomicFile::target(const std::filesystem::path& file, std::string& reason) {
  std::filesystem::path at = file;
  // The kernel's own limit on links followed in one path.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    // lstat describes the link itself rather than what it points to, so the chain can be followed
    // step by step.
    if (::lstat(at.c_str(), &st) != 0) {
      const int err = errno;
      if (err == ENOENT) return at;  // a new file (or a dangling link's future file)
      reason = "cannot look at " + DataFile::quoted(at) + " (" + std::strerror(err) + ")";
      return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return at;
    if (!S_ISLNK(st.st_mode)) {
      reason = DataFile::quoted(at) + " is " + DataFile::kindOf(at, false) +
               ", not a regular file, and is left untouched; remove it or choose another file";
      return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) {
      reason = "cannot read the link " + DataFile::quoted(at) + " (" + ec.message() + ")";
      return std::nullopt;
    }
    // A relative link counts from the folder that holds it: "a/b" pointing to "c" leads to "a/c".
    at = next.is_absolute() ? next : folderOf(at) / next;
  }
  reason = "the links starting at " + DataFile::quoted(file) + " go round in a loop";
  return std::nullopt;
}

bool AtomicFile::write(const std::filesystem::path& file, std::string_view bytes, std::string& reason) {
  // Renaming over a link would replace the link itself, so the file at its end is found first.
  const auto resolved = target(file, reason);
  if (!resolved) return false;
  const std::filesystem::path& dest = *resolved;
  // The temp file shares the destination's folder because rename cannot cross file systems.
  const std::filesystem::path dir = folderOf(dest);

  // Unique per process and call; O_EXCL guards against a leftover of a dead process with our pid.
  static std::atomic<uint64_t> counter{0};
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir / (tempPrefix(dest) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Only a name already taken is worth another try, with the next counter value; other errors
    // would repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    reason = "cannot create a temp file in " + DataFile::quoted(dir) + " (" + std::strerror(err) + ")";
    return false;
  }

  // `step` names what failed; errno is read before anything else can change it.
  auto fail = [&](const char* step) {
    const int err = errno;
    reason = std::string(step) + " " + DataFile::quoted(temp) + " failed (" + std::strerror(err) + ")";
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!writeAll(fd, bytes)) return fail("writing");
  // The bytes must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) return fail("flushing to disk");
  const int closed = ::close(fd);
  // Cleared even if close failed, so that fail() does not close a descriptor number that may
  // already be in use elsewhere.
  fd = -1;
  if (closed != 0) return fail("closing");
  if (::rename(temp.c_str(), dest.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    reason = "renaming " + DataFile::quoted(temp) + " over " + DataFile::quoted(dest) + " failed (" + std::strerror(err) + ")";
    return false;
  }

  // The rename itself is only durable once the folder's entry is on disk.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    const int err = errno;
    // Here false does not mean the old contents survive: the new ones are already in place.
    reason = "the file was replaced but flushing the folder " + DataFile::quoted(dir) + " to disk failed (" +
             std::strerror(err) + ")";
    if (dirFd >= 0) ::close(dirFd);
    return false;
  }
  ::close(dirFd);
  return true;
}

// Expects a path already resolved by target(), since temps lie beside the real file and carry its
// name. It must not run during a write to the same file, whose temp it would delete.
void AtomicFile::removeStaleTemps(const std::filesystem::path& target) {
  const std::string prefix = tempPrefix(target);
  std::error_code ec;
  std::filesystem::directory_iterator it(folderOf(target), ec);
  // An unreadable folder shows up as a save error later.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Kept apart from ec, which ends the loop, so one file that cannot be removed does not stop
    // the rest.
    std::error_code removeError;
    if (name.starts_with(prefix) && it->is_regular_file(removeError)) std::filesystem::remove(it->path(), removeError);
  }
}

}  // namespace quench

/*
 * Reads whole files under a size limit and words the reasons for refusing them. read opens the
 * file first and then examines the open descriptor, so the file that was checked is the one that
 * is read. Its failures pass through one helper that empties the output, so a caller never sees
 * part of a file.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quench {

namespace {

std::string kindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISREG(mode)) return "";
  return "not a regular file";
}

}  // namespace

// Uses the largest unit that divides the size evenly, so no digits are lost: 1048576 gives "1
// MiB", 1049600 gives "1025 KiB" and 1536 stays "1536 bytes".
std::string DataFile::sizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + s + "'" when optimising.
std::string DataFile::quoted(const std::filesystem::path& file) {
  std::string out = "'";
  out += file.string();
  out += '\'';
  return out;
}

std::string DataFile::kindOf(const std::filesystem::path& file, bool followLinks) {
  struct stat st {};
  // A link whose target is gone gives "" when followed, but "a symbolic link" when not.
  const int r = followLinks ? ::stat(file.c_str(), &st) : ::lstat(file.c_str(), &st);
  if (r != 0) return "";
  return kindName(st.st_mode);
}

DataFile::Result DataFile::read(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
  out.clear();
  Result result;
  auto failure = [&](Status status, int err, std::string problem) {
    result.status = status;
    result.error = err;
    result.problem = std::move(problem);
    out.clear();
    return result;
  };
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, since later calls may change errno.
    const int err = errno;
    if (err == ENOENT) return failure(Status::Missing, err, "it does not exist");
    if (err == ELOOP) return failure(Status::NotRegular, err, "its symbolic links lead round in a loop");
    return failure(Status::Unreadable, err, std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return failure(Status::Unreadable, err, std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure(Status::NotRegular, 0, "it is " + kindName(st.st_mode) + ", not a regular file");
  }
  // Closes the descriptor itself, so a caller must return straight after it.
  auto tooLarge = [&](size_t size) {
    ::close(fd);
    return failure(Status::TooLarge, 0,
                   "it is larger (" + sizeText(size) + ") than the " + sizeText(maxBytes) + " such a file may hold");
  };
  // Refuses before memory is reserved; a file of exactly maxBytes passes.
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(static_cast<size_t>(st.st_size));
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  // Reads to the end instead of trusting st_size, which may be out of date by now.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
      // Checked after each block, so `out` passes the limit by at most one buffer: with a limit of
      // 100000, a second full block makes 131072 and is refused.
      if (out.size() > maxBytes) return tooLarge(out.size());
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      return failure(Status::Unreadable, err, std::strerror(err));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace quench

#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace quench {

// Reads a data file (a save, a scene, an asset, a script) whole, refusing what is not a plain
// file before reading a byte: a FIFO would block forever, a device such as /dev/zero would
// read without end, and a folder is no data at all. Symbolic links are followed to what they
// name, which must itself be a regular file. The size is checked against `maxBytes` first
// and again while reading, so a file that grows meanwhile cannot exhaust memory.
class DataFile {
 public:
  enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

  struct Result {
    Status status = Status::Read;
    int error = 0;        ///< errno of the failure, for Missing and Unreadable
    std::string problem;  ///< what is wrong, as the end of a sentence ("it is a folder"), empty when read
    explicit operator bool() const { return status == Status::Read; }
  };

  static Result read(const std::filesystem::path& file, size_t maxBytes, std::string& out);

  // "a folder", "a FIFO (named pipe)", "a character device", ... for the file's kind (lstat
  // if `followLinks` is false); empty for a regular file or one that cannot be looked at.
  static std::string kindOf(const std::filesystem::path& file, bool followLinks = true);

  // "12 MiB", "512 KiB", "300 bytes".
  static std::string sizeText(size_t bytes);

  // 'the/path', as messages name a file.
  static std::string quoted(const std::filesystem::path& file);
};

}  // namespace quench

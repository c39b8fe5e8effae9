#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quench {

// Replaces a file's content so that a crash at any moment leaves the old bytes or the new ones,
// never a mix: a fresh temp file beside the target, written and flushed, renamed over it, and
// the folder flushed. A symbolic link is written through (the file it names gets the new bytes
// and the link stays), since players link their saves into synced folders. What is not a plain
// file (a device, a FIFO, a folder) is never replaced: that would destroy something that is not
// ours. A failed write leaves no temp file behind.
class AtomicFile {
 public:
  // Writes `bytes` to `file`; false with `reason` (the end of a sentence) on failure.
  static bool write(const std::filesystem::path& file, std::string_view bytes, std::string& reason);

  // The file a write to `file` lands in: `file` itself, or the end of its chain of links
  // (which need not exist yet). Nothing, with `reason`, for a loop of links or an existing
  // target that is not a regular file.
  static std::optional<std::filesystem::path> target(const std::filesystem::path& file, std::string& reason);

  // The prefix of the temp files a write to `target` makes ("settings.json.tmp-").
  static std::string tempPrefix(const std::filesystem::path& target);
  // Removes the temp files of writers that died mid-write; callers make sure none is alive.
  static void removeStaleTemps(const std::filesystem::path& target);
};

}  // namespace quench

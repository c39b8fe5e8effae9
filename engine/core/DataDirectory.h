#pragma once
#include <filesystem>
#include <optional>

namespace quench {

// The folder for saves and the log: `override` (from --data-dir) if given, else
// $XDG_DATA_HOME/quench, else ~/.local/share/quench. A relative $XDG_DATA_HOME is ignored, as the
// XDG base-directory rules ask. Creates the folder and its parents. Throws std::runtime_error
// naming the path, the reason and what to do if it cannot be created or written.
std::filesystem::path resolveDataDirectory(const std::optional<std::filesystem::path>& override);

}  // namespace quench

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quench {

// Reads the frame back from OpenGL and writes it as a PNG (stb_image_write).
class ScreenshotWriter {
 public:
  // RGBA8 rows of the current read framebuffer, top row first; needs a current context.
  static std::vector<uint8_t> capture(int width, int height);
  // False with `error` set (path and reason) if the file cannot be written.
  static bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgbaTopDown,
                       std::string& error);
  // A fresh name in `folder`: screenshot-YYYYMMDD-HHMMSS.png (-2, -3... when taken).
  static std::filesystem::path nextFileName(const std::filesystem::path& folder);
};

}  // namespace quench

/*
 * Takes a picture of the framebuffer in three separate steps: read the pixels, choose a file name,
 * write the PNG. The methods share no state; the rows go from capture() to writePng() as tightly
 * packed RGBA.
 */
#include "engine/render/ScreenshotWriter.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace quench {

std::vector<uint8_t> ScreenshotWriter::capture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  // Asks for rows without padding, which is what `row` assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's first row is the bottom one; PNG starts at the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  // With a height of 3, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
  // The window has no use for alpha; a screenshot is opaque.
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool ScreenshotWriter::writePng(const std::filesystem::path& file, int width, int height,
                                const std::vector<uint8_t>& rgba, std::string& error) {
  // The factors are widened before multiplying, so a large picture cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "screenshot " + file.string() + ": no pixels to write";
    return false;
  }
  std::error_code ec;
  // An error here is not reported on its own; the write below then fails and gives the message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Cleared so that the message does not quote the error of an earlier call.
  errno = 0;
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write the screenshot " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : "") +
            "; check that its folder exists and is writable";
    return false;
  }
  return true;
}

std::filesystem::path ScreenshotWriter::nextFileName(const std::filesystem::path& folder) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::error_code ec;
  std::filesystem::path p = folder / (std::string("screenshot-") + stamp + ".png");
  // exists() returns false on an error, which ends the search.
  for (int n = 2; std::filesystem::exists(p, ec); ++n)
    p = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
  return p;
}

}  // namespace quench

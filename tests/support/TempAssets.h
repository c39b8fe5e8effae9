/*
 * Gives each instance its own folder under the system's temporary directory and an asset database
 * rooted there. Files written through it can be read back by asset path, and the folder goes when
 * the object does.
 */
#pragma once
// A throw-away assets folder for tests: write files by asset path, read them through an
// AssetDatabase rooted there. Removed with the object.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"

namespace quench::testing {

class TempAssets {
 public:
  TempAssets() {
    // The process id separates test programs running side by side, and the counter separates
    // instances within one.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("quench-scene-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise leak its files in.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    database_ = std::make_shared<AssetDatabase>(root_);
  }
  ~TempAssets() {
    // The overload with an error code does not throw, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  void write(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const auto file = root_ / path;
    // An output stream does not create missing folders, so nested asset paths need this first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::filesystem::path& root() const { return root_; }
  AssetDatabase& db() { return *database_; }
  const std::shared_ptr<AssetDatabase>& shared() { return database_; }

 private:
  std::filesystem::path root_;
  std::shared_ptr<AssetDatabase> database_;
};

}  // namespace quench::testing

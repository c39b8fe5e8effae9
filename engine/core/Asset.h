#pragma once
#include <memory>
#include <string>

namespace quench {

// Base of shared, load-once data (materials, textures, clips, templates...). Components hold
// them as `AssetRef<T>`; the asset path is what scene files and state dumps show.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& assetPath() const { return assetPath_; }
  void setAssetPath(std::string path) { assetPath_ = std::move(path); }

 private:
  std::string assetPath_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace quench

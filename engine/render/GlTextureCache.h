#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/assets/Texture.h"

namespace quench {

// OpenGL copies of engine textures: uploaded on first use and again when the texture's
// version, size or pixel buffer changes; dropped after some seconds unused, so that a freed
// asset whose address is reused by a new one cannot keep showing old pixels for long.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture for `texture`; the 1x1 white texture for null or empty ones.
  uint32_t get(const Texture* texture);
  uint32_t white();
  // Counts frames and drops textures not used for kMaxIdleFrames.
  void endFrame();
  void release();
  size_t size() const { return entries_.size(); }

  static constexpr uint64_t kMaxIdleFrames = 600;

 private:
  struct Entry {
    uint32_t id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    const void* pixels = nullptr;
    TextureFilter filter = TextureFilter::Linear;
    bool repeat = false;
    uint64_t lastUsed = 0;
  };
  void upload(Entry& e, const Texture& t);

  std::unordered_map<const Texture*, Entry> entries_;
  uint32_t white_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace quench

/*
 * Maps engine texture addresses to GL textures, uploading in get() when any recorded property
 * differs from the texture's present one. Unusable textures share a white 1x1 fallback, which is
 * kept outside entries_ so that endFrame() does not expire it. A GL context must be current for
 * these calls, the destructor included.
 */
#include "engine/render/GlTextureCache.h"

#include <epoxy/gl.h>

namespace quench {

GlTextureCache::~GlTextureCache() { release(); }

void GlTextureCache::release() {
  for (auto& [t, e] : entries_) glDeleteTextures(1, &e.id);
  entries_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

uint32_t GlTextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter needs mipmaps, and without them this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

void GlTextureCache::upload(Entry& e, const Texture& t) {
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 of an engine texture is its bottom row, which is also where GL puts the first row.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  const bool nearest = t.filter == TextureFilter::Nearest;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Mipmaps derive from the level just uploaded, so this follows glTexImage2D; nearest filtering
  // does not read them.
  if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
  e.version = t.version;
  e.width = t.width;
  e.height = t.height;
  // Kept only for comparison in get(), never read through.
  e.pixels = t.rgba.data();
  e.filter = t.filter;
  e.repeat = t.repeat;
}

uint32_t GlTextureCache::get(const Texture* t) {
  // At 4 bytes a pixel a 2x2 texture needs 16; a shorter buffer would make GL read past its end.
  // Widening before multiplying avoids int overflow.
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return white();
  Entry& e = entries_[t];
  if (!e.id || e.version != t->version || e.width != t->width || e.height != t->height ||
      e.pixels != t->rgba.data() || e.filter != t->filter || e.repeat != t->repeat)
    upload(e, *t);
  e.lastUsed = frame_;
  return e.id;
}

void GlTextureCache::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace quench

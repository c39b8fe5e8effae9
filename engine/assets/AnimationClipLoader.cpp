/*
 * Builds animation clips from JSON recipes. A static initializer registers fromRecipe under
 * "animationClip", so the asset database reaches it by the recipe's "type" key. fromRecipe reads
 * the clip's length first, then passes it to readKeys to bound the key times of each track.
 */
#include "engine/assets/AnimationClipLoader.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"

namespace quench {

namespace {

[[maybe_unused]] const bool animationClipLoaderRegistered = [] {
  AssetDatabase::registerRecipe("animationClip", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return AnimationClipLoader::fromRecipe(r, ctx);
  });
  return true;
}();

// Enforces the strictly rising times that ClipSampler's binary search depends on; times 0, 0.5,
// 0.5 are rejected at the third key. An empty array gives an empty list.
std::vector<AnimationClip::VectorKey> readKeys(const JsonReader& list, float length) {
  list.expectArray("an array of {\"time\", \"value\"} keys");
  std::vector<AnimationClip::VectorKey> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    JsonReader k = list.at(i);
    k.allowOnly({"time", "value"}, "a key");
    AnimationClip::VectorKey key;
    JsonReader time = k.at("time");
    key.time = time.asFloat();
    if (key.time < 0 || key.time > length)
      time.fail("expected a time from 0 to the clip's length " + JsonReader::number(length).dump() + " s, got " +
                JsonReader::describe(time.value()));
    if (!keys.empty() && key.time <= keys.back().time) time.fail("key times must rise within a track");
    key.value = k.at("value").asVector3();
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClipLoader::fromRecipe(const JsonReader& r, AssetLoadContext& ctx) {
  r.allowOnly({"type", "name", "length", "loop", "tracks"}, "an animation clip");
  auto clip = std::make_shared<AnimationClip>();
  // For a recipe at "clips/Die.json" the default name is "Die".
  clip->name = r.text("name", std::filesystem::path(ctx.path()).stem().string());
  JsonReader length = r.at("length");
  clip->length = length.asFloat();
  // A length above 0 is required here, so clips from recipes don't use ClipSampler::length's
  // last-key fallback.
  if (clip->length <= 0) length.fail("expected a length above 0 s, got " + JsonReader::describe(length.value()));
  clip->loop = r.flag("loop", false);
  // Tracks are optional, and so is each key list; an absent one stays empty.
  if (auto tracks = r.find("tracks")) {
    tracks->expectArray("an array of tracks");
    for (size_t i = 0; i < tracks->size(); ++i) {
      JsonReader t = tracks->at(i);
      t.allowOnly({"path", "position", "rotation", "scale"}, "a track");
      AnimationClip::Track track;
      track.path = t.text("path", "");
      if (auto k = t.find("position")) track.position = readKeys(*k, clip->length);
      if (auto k = t.find("rotation")) track.rotation = readKeys(*k, clip->length);
      if (auto k = t.find("scale")) track.scale = readKeys(*k, clip->length);
      clip->tracks.push_back(std::move(track));
    }
  }
  return clip;
}

}  // namespace quench

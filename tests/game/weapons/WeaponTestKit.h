#pragma once
// Small pieces the weapon tests share: clips made in code and an Animation holding them.
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace quench::game::testkit {

inline AssetRef<AnimationClip> clip(const std::string& name, float length, bool loop = false) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}

// An Animation on `o` that holds `clips` and plays nothing by itself.
template <class... Clips>
Animation& animationWith(GameObject& o, Clips... clips) {
  Animation& a = o.addComponent<Animation>();
  a.playAutomatically = false;
  (a.addClip(clips), ...);
  return a;
}

}  // namespace quench::game::testkit

#pragma once
#include <string>

namespace quench {

// GLSL 3.30 core sources of the renderer's programs. Mesh programs read per-instance
// attributes (model matrix at locations 3-6, normal matrix 7-9, tint 10); sprite programs
// (particles, 3D text) read world-space vertices with a colour.
class BuiltinShaders {
 public:
  static std::string meshVertex();
  static std::string litFragment();
  static std::string unlitFragment();
  // A rocket's fireball on a sphere: it swells with "_Range".x, its three noise fields are
  // blended by "_ChannelFactor" and it is eaten away where the blend passes "_ClipRange".
  static std::string burstVertex();
  static std::string burstFragment();
  static std::string spriteVertex();
  static std::string particleFragment();
  static std::string textFragment();
  static std::string skyVertex();
  static std::string skyFragment();
  static std::string imguiVertex();
  static std::string imguiFragment();

  static constexpr int kMaxLights = 8;
};

}  // namespace quench

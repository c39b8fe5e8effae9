#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"
#include "engine/screen/Painter.h"

namespace quench {

// Text drawn in the 3D scene (hit points above a robot), laid out in the object's x-y plane
// and readable from a camera looking along the object's +z. A label that faces the camera
// (the default) turns that plane toward each camera that draws it, so it never reads mirrored
// from behind or edge-on from the side; turn it off for writing fixed to a surface. `anchor`
// says which point of the text block sits at the object's position.
class TextMesh : public Behaviour {
 public:
  std::string text;
  float characterSize = 0.5f;  ///< (m) height of one line
  int fontSize = 52;           ///< (px) size of the glyphs used; bigger is sharper up close
  Color color = Color::white();
  TextAlign anchor = TextAlign::MiddleCenter;
  bool faceCamera = true;

  ~TextMesh() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<TextMesh>;
  int32_t activeSlot_ = -1;
  uint64_t activeOrder_ = 0;
};

}  // namespace quench

/*
 * Publishes the fields of a text placed in the world and keeps enabled instances in the ActiveList
 * that the renderer walks.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(TextMesh) {
  type.field("text", &TextMesh::text);
  type.field("characterSize", &TextMesh::characterSize).range(0, 100).unit("m");
  type.field("fontSize", &TextMesh::fontSize).range(1, 200).unit("px");
  type.field("color", &TextMesh::color);
  // The renderer derives column and row from the anchor's number, so the order of three per row
  // must hold.
  type.field("anchor", &TextMesh::anchor)
      .names({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
              "LowerCenter", "LowerRight"});
  type.field("faceCamera", &TextMesh::faceCamera);
}

TextMesh::~TextMesh() { ActiveList<TextMesh>::remove(*this); }
void TextMesh::onEnable() { ActiveList<TextMesh>::add(*this); }
void TextMesh::onDisable() { ActiveList<TextMesh>::remove(*this); }

}  // namespace quench

#pragma once
#include <memory>

#include "engine/core/Asset.h"
#include "engine/scene/SceneData.h"

namespace quench {

// A template: an object tree read from its own file ({"type": "template", "object": {...}}),
// copied into the world at run time with instantiateTemplate (engine/scene/SceneBuilder.h).
// References between its objects are written as paths from its root ("/Spark/Glow") and point
// into each copy.
class Prefab : public Asset {
 public:
  explicit Prefab(std::shared_ptr<const SceneData> data) : data_(std::move(data)) {}
  const SceneData& data() const { return *data_; }
  const ObjectData& root() const { return data_->roots.front(); }

 private:
  std::shared_ptr<const SceneData> data_;  ///< exactly one root
};

}  // namespace quench

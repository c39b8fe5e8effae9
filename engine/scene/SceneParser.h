#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/JsonReader.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneData.h"

namespace quench {

class AssetDatabase;

// Reads scene and template files into SceneData, checking everything a build needs: known
// component types and fields, values of the right kind, references that land on an object
// (and a fitting component) of the same file, assets that load. Touches no world, so it may
// run on a worker thread. Every failure is one DataError.
//
// A scene file:    {"type": "scene", "name": "Demo", "objects": [object...]}
// A template file: {"type": "template", "object": object}
// An object:       {"name": "Door", "tag": "Untagged", "active": true, "survivesLoads": false,
//                   "transform": {"position": [x, y, z], "rotation": [x, y, z] (degrees),
//                                 "scale": [x, y, z]},
//                   "components": [{"type": "Door", "enabled": true, "fields": {...}}],
//                   "children": [object...]}
class SceneParser {
 public:
  explicit SceneParser(AssetDatabase& assets) : assets_(assets) {}

  // A scene by asset path ("scenes/Demo.json"); `progress` hears 0..1 as it goes.
  SceneData parseSceneFile(const std::string& assetPath, const SceneProgress& progress = {});
  // A scene from text; `file` names it in messages.
  SceneData parseScene(std::string_view text, const std::string& file, const SceneProgress& progress = {});
  // A template document already parsed as JSON.
  SceneData parseTemplate(const JsonReader& document);

 private:
  struct Work;
  class ObjectStream;
  ObjectData parseObject(const JsonReader& j, Work& work, bool isRoot);
  // An object's own keys, all but its children.
  ObjectData parseOwn(const JsonReader& j, int index, bool isRoot);
  static void checkSceneHeader(const JsonReader& r);
  ComponentData parseComponent(const JsonReader& j);
  void resolveReferences(SceneData& data, const std::string& rootPointer);
  bool fits(const ValueOps& ops, const ComponentType& type);

  AssetDatabase& assets_;
  std::map<std::pair<bool (*)(const ComponentType&), const ComponentType*>, bool> fitCache_;
};

}  // namespace quench

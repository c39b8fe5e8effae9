#include "engine/scene/SceneLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"

namespace quench {

SceneLoader::SceneLoader(World& world, std::shared_ptr<AssetDatabase> assets)
    : world_(world), assets_(std::move(assets)) {}

void SceneLoader::installBuildList(const std::string& path) { install(BuildList::read(*assets_, path)); }

void SceneLoader::install(BuildList list) {
  buildList_ = std::move(list);
  std::vector<SceneDefinition> defs;
  for (const BuildList::Entry& e : buildList_.scenes()) {
    // The closure owns what it needs, since it may outlive this loader on a worker thread.
    defs.push_back(SceneDefinition::fromData(
        e.name, [assets = assets_, file = e.file](const SceneProgress& progress) { return prepare(assets, file, progress); }));
  }
  world_.scenes().setBuildList(std::move(defs));
}

SceneBuild SceneLoader::prepare(const std::shared_ptr<AssetDatabase>& assets, const std::string& file,
                                const SceneProgress& progress) {
  try {
    SceneParser parser(*assets);
    auto data = std::make_shared<const SceneData>(parser.parseSceneFile(file, progress));
    SceneBuild build = [data](World& world) { SceneBuilder::build(world, *data); };
    // For a build ahead of the switch, a slice per frame (the scene manager stages the objects).
    auto steps = std::make_shared<SceneBuilder::Steps>(*data);
    build.some = [data, steps](World& world, SceneBuild::Clock::time_point deadline) {
      return steps->run(world, deadline);
    };
    return build;
  } catch (const DataError& e) {
    Log::error(e.message());
    return {};
  }
}

}  // namespace quench

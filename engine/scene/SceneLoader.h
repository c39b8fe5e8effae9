#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/scene/BuildList.h"

namespace quench {

class AssetDatabase;
class World;

// Connects scene files to the world's scene manager: installs the build list so that each
// scene is read from its file when loaded (on a worker thread for asynchronous loads) and
// built only once it has been read and checked whole. Added to the world as a system, so
// behaviours reach the assets through world().findSystem<SceneLoader>()->assets().
class SceneLoader final : public Subsystem {
 public:
  explicit SceneLoader(World& world, std::shared_ptr<AssetDatabase> assets);

  AssetDatabase& assets() { return *assets_; }
  const std::shared_ptr<AssetDatabase>& sharedAssets() const { return assets_; }
  const BuildList& buildList() const { return buildList_; }

  // Reads the build list and installs it; throws DataError.
  void installBuildList(const std::string& path = BuildList::kDefaultPath);
  void install(BuildList list);

  // Reads and checks a scene file; returns what builds it, or logs the one error and returns
  // an empty function. Safe on any thread.
  static SceneBuild prepare(const std::shared_ptr<AssetDatabase>& assets, const std::string& file,
                            const SceneProgress& progress = {});

 private:
  World& world_;
  std::shared_ptr<AssetDatabase> assets_;
  BuildList buildList_;
};

}  // namespace quench

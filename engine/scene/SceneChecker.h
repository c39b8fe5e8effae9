#pragma once
#include <string>
#include <vector>

namespace quench {

class AssetDatabase;

// Loads scene, template and asset files without running anything, for `quench --check-scenes`
// and tests. Each failing file gives one message.
class SceneChecker {
 public:
  // The build list, every scene in it, and every other file of the assets folder that some
  // loader takes (templates, recipes, images, sounds).
  static std::vector<std::string> checkAll(AssetDatabase& assets, int* checkedCount = nullptr);
  // The given files: asset paths, or paths on disk (scenes, templates and build lists outside
  // the assets folder are read too; their references still name assets).
  static std::vector<std::string> checkFiles(AssetDatabase& assets, const std::vector<std::string>& files);
  // One file; empty when it loads.
  static std::string checkFile(AssetDatabase& assets, const std::string& file);
};

}  // namespace quench

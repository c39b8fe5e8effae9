#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/DataError.h"
#include "engine/core/Asset.h"

namespace quench {

// Loads assets by path, once: a second load of the same path returns the same shared object.
// Paths are relative to the assets folder ("textures/checker.json", "templates/Spark.json")
// and may not leave it. Which loader handles a path:
//   1. the longest registered prefix that starts it ("builtin/" for meshes made in code),
//   2. else its extension (".png", ".wav", ".json"); a ".json" file is a recipe whose "type"
//      key picks the recipe loader ("material", "texture", "template", ...).
// Safe to use from several threads; one load runs at a time.
class AssetDatabase {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(AssetLoadContext&)>;
  using RecipeLoader = std::function<std::shared_ptr<Asset>(const JsonReader& recipe, AssetLoadContext&)>;

  explicit AssetDatabase(std::filesystem::path root = defaultRoot());
  // The assets folder of the source tree, where a development build finds its data.
  static std::filesystem::path defaultRoot();
  const std::filesystem::path& root() const { return root_; }

  // Throws DataError when the asset is missing, malformed or of no known kind.
  std::shared_ptr<Asset> load(std::string_view path);
  template <class T>
  std::shared_ptr<T> load(std::string_view path) {
    auto asset = load(path);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) throw wrongType(path, *asset, demangledName(typeid(T)));
    return typed;
  }
  // Already loaded, or nullptr.
  std::shared_ptr<Asset> cached(std::string_view path) const;
  size_t cachedCount() const;
  // Forgets every loaded asset; holders keep theirs.
  void clear();

  // Where the file of an asset path lives; throws DataError for a path that would leave the
  // folder ("..", a leading "/", a backslash).
  std::filesystem::path resolve(std::string_view path) const;
  // The file's contents; throws DataError naming the path when it is missing or unreadable.
  // The whole file; a missing file, one that is not a plain file (a FIFO, a device, a folder)
  // or one larger than maxFileBytes is a DataError.
  std::string readText(std::string_view path) const;
  std::vector<uint8_t> readBytes(std::string_view path) const;
  // No asset of the game comes near this; a bigger one is a mistake, not data.
  static constexpr size_t maxFileBytes = size_t{256} << 20;
  // Every file under the folder, as sorted asset paths.
  std::vector<std::string> listFiles() const;

  // Registration is process-wide, usually from a static initializer beside the loader.
  static void registerPrefix(std::string prefix, Loader loader);
  static void registerExtension(std::string extension, Loader loader);
  static void registerRecipe(std::string type, RecipeLoader loader);
  static std::vector<std::string> recipeTypes();
  // Whether some registered loader takes this path (by prefix or extension).
  static bool hasLoaderFor(std::string_view path);

  static DataError wrongType(std::string_view path, const Asset& asset, const std::string& expected);

 private:
  std::shared_ptr<Asset> loadLocked(const std::string& path);

  std::filesystem::path root_;
  mutable std::recursive_mutex mutex_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
  std::vector<std::string> loading_;  ///< paths being loaded, outermost first, to catch loops
};

}  // namespace quench

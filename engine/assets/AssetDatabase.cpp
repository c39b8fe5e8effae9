/*
 * Loads assets by path, keeps them in a cache and shares one object per path. Loader functions sit
 * in a process-wide registry keyed by path prefix, file extension or recipe type, filled by static
 * initializers in other source files as well as here. load picks a loader and runs it with an
 * AssetLoadContext, through which the loader reads its file and loads the assets it depends on,
 * re-entering load. Two locks are involved: the registry's, held only for look-ups and
 * registration, and the database's own, held for a whole load.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/DataFile.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

namespace {

// The registry shared by every AssetDatabase. Its mutex is not recursive, so no function that
// locks it may be called while it is held.
struct Loaders {
  std::mutex mutex;
  std::map<std::string, AssetDatabase::Loader, std::less<>> prefixes;
  std::map<std::string, AssetDatabase::Loader, std::less<>> extensions;
  std::map<std::string, AssetDatabase::RecipeLoader, std::less<>> recipes;
};

Loaders& loaders() {
  // Being a function-local static, it is created on first use, so registrations work whatever
  // order the static initializers run in.
  static Loaders* l = new Loaders;  // never destroyed: registrations outlive static teardown
  return *l;
}

std::string lowerExtension(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The loader for ".json" files: reads the "type" key and hands the document to the recipe loader
// registered under it.
std::shared_ptr<Asset> loadRecipe(AssetLoadContext& ctx) {
  const std::string text = ctx.text();
  const nlohmann::json doc = JsonReader::parseDocument(text, ctx.path());
  JsonReader r = ctx.reader(doc);
  r.expectObject("an object with a \"type\" key naming the kind of asset");
  if (!r.has("type")) {
    std::string kinds;
    for (auto& k : AssetDatabase::recipeTypes()) kinds += (kinds.empty() ? "" : ", ") + k;
    r.fail("missing the key \"type\" naming the kind of asset (one of " + kinds + ")");
  }
  const std::string type = r.at("type").asString();
  AssetDatabase::RecipeLoader loader;
  {
    Loaders& l = loaders();
    std::lock_guard lock(l.mutex);
    auto it = l.recipes.find(type);
    // Copied out so that the lock is released before the loader runs and before recipeTypes()
    // below locks the same mutex.
    if (it != l.recipes.end()) loader = it->second;
  }
  if (!loader) {
    std::string kinds;
    for (auto& k : AssetDatabase::recipeTypes()) kinds += (kinds.empty() ? "" : ", ") + k;
    r.at("type").fail("unknown kind of asset \"" + type + "\"; expected one of " + kinds);
  }
  return loader(r, ctx);
}

[[maybe_unused]] const bool registeredJson = [] {
  AssetDatabase::registerExtension(".json", &loadRecipe);
  return true;
}();

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path AssetDatabase::defaultRoot() { return QUENCH_SOURCE_ASSETS; }

// Checks the text of the path only; whether the file exists is found out when it is read.
std::filesystem::path AssetDatabase::resolve(std::string_view path) const {
  const std::string p(path);
  auto bad = [&](const std::string& why) {
    return DataError(p, "", "not a valid asset path: " + why +
                                "; asset paths are relative to the assets folder, such as \"textures/checker.json\"");
  };
  if (p.empty()) throw bad("it is empty");
  // Joining an absolute path with operator/ would discard root_ altogether.
  if (p.front() == '/') throw bad("it starts with \"/\"");
  if (p.find('\\') != std::string::npos) throw bad("it holds a backslash");
  if (p.find('\0') != std::string::npos) throw bad("it holds a zero byte");
  std::string_view rest = p;
  // Walks the path part by part: "textures/../a.json" gives "textures", then "..", which throws
  // before it can climb out of the root.
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") throw bad("it has an empty, \".\" or \"..\" part");
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return root_ / p;
}

// Goes through readText, so the size limit and the error messages are the same for both.
std::vector<uint8_t> AssetDatabase::readBytes(std::string_view path) const {
  const std::string text = readText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string AssetDatabase::readText(std::string_view path) const {
  const std::filesystem::path file = resolve(path);
  std::string bytes;
  const DataFile::Result read = DataFile::read(file, maxFileBytes, bytes);
  switch (read.status) {
    case DataFile::Status::Read:
      return bytes;
    case DataFile::Status::Missing:
      throw DataError(std::string(path), "",
                      "missing file: there is no " + file.string() + "; check the asset path (relative to the assets folder " +
                          root_.string() + ")");
    case DataFile::Status::NotRegular:
    case DataFile::Status::TooLarge:
      throw DataError(std::string(path), "", "cannot use " + file.string() + ": " + read.problem);
    case DataFile::Status::Unreadable:
      // Leaves the switch for the throw at the end, so no path falls off the function without a
      // result.
      break;
  }
  throw DataError(std::string(path), "", "cannot read " + file.string() + " (" + read.problem + "); check its permissions");
}

std::vector<std::string> AssetDatabase::listFiles() const {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms end the walk instead of throwing, so a missing root gives an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), root_).generic_string());
  }
  // Directory iteration order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// A look-up only: null for a path that has not been loaded, without trying to load it.
std::shared_ptr<Asset> AssetDatabase::cached(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto it = cache_.find(path);
  return it == cache_.end() ? nullptr : it->second;
}

size_t AssetDatabase::cachedCount() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

// Drops only the cache's references. Assets still held elsewhere live on, and the next load of
// such a path builds a separate object.
void AssetDatabase::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

std::shared_ptr<Asset> AssetDatabase::load(std::string_view path) {
  // Held until the loader is done. A loader that calls dependency comes back here on the same
  // thread, so mutex_ has to allow relocking by its owner. Other threads wait, which keeps
  // loading_ a single chain of nested loads.
  std::lock_guard lock(mutex_);
  return loadLocked(std::string(path));
}

// Requires mutex_ to be held. A failed load leaves nothing in the cache for this path, so asking
// again retries it.
std::shared_ptr<Asset> AssetDatabase::loadLocked(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  // loading_ lists the loads in progress, outermost first. If a.json needs b.json, which needs
  // a.json, it holds both when a.json comes up again, and the message reads "a.json -> b.json ->
  // a.json".
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    std::string loop;
    for (auto it = std::find(loading_.begin(), loading_.end(), path); it != loading_.end(); ++it) loop += *it + " -> ";
    throw DataError(path, "", "it needs itself (" + loop + path + "); break the loop");
  }

  Loader loader;
  {
    Loaders& l = loaders();
    std::lock_guard lock(l.mutex);
    size_t best = 0;
    for (auto& [prefix, fn] : l.prefixes)
      if (path.rfind(prefix, 0) == 0 && prefix.size() >= best) {
        best = prefix.size();
        loader = fn;
      }
    if (!loader) {
      const std::string ext = lowerExtension(std::filesystem::path(path).extension().string());
      if (auto it = l.extensions.find(ext); it != l.extensions.end()) loader = it->second;
    }
  }
  if (!loader) {
    resolve(path);  // a bad path says so first
    std::string kinds;
    {
      Loaders& l = loaders();
      std::lock_guard lock(l.mutex);
      for (auto& [ext, fn] : l.extensions) kinds += (kinds.empty() ? "" : ", ") + ext;
    }
    throw DataError(path, "", "no loader for this kind of file; known kinds are " + kinds);
  }

  loading_.push_back(path);
  std::shared_ptr<Asset> asset;
  try {
    AssetLoadContext ctx(*this, path);
    asset = loader(ctx);
  } catch (...) {
    // Without this pop, a later load of the same path would be reported as a loop.
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  if (!asset) throw DataError(path, "", "its loader returned nothing");
  // The path is set and the asset cached only after the loader succeeds.
  asset->setAssetPath(path);
  cache_.emplace(path, asset);
  return asset;
}

void AssetDatabase::registerPrefix(std::string prefix, Loader loader) {
  Loaders& l = loaders();
  std::lock_guard lock(l.mutex);
  // Registering a key again replaces its loader, here and in the two functions below.
  l.prefixes[std::move(prefix)] = std::move(loader);
}

void AssetDatabase::registerExtension(std::string extension, Loader loader) {
  Loaders& l = loaders();
  std::lock_guard lock(l.mutex);
  l.extensions[lowerExtension(std::move(extension))] = std::move(loader);
}

void AssetDatabase::registerRecipe(std::string type, RecipeLoader loader) {
  Loaders& l = loaders();
  std::lock_guard lock(l.mutex);
  l.recipes[std::move(type)] = std::move(loader);
}

std::vector<std::string> AssetDatabase::recipeTypes() {
  Loaders& l = loaders();
  std::lock_guard lock(l.mutex);
  std::vector<std::string> out;
  for (auto& [type, fn] : l.recipes) out.push_back(type);
  return out;
}

// Uses the same prefix and extension rules as loadLocked, but says nothing about whether the file
// exists or its recipe type is known.
bool AssetDatabase::hasLoaderFor(std::string_view path) {
  Loaders& l = loaders();
  std::lock_guard lock(l.mutex);
  for (auto& [prefix, fn] : l.prefixes)
    if (path.substr(0, prefix.size()) == prefix) return true;
  return l.extensions.count(lowerExtension(std::filesystem::path(path).extension().string())) > 0;
}

// Builds the error without throwing it; that is left to the caller.
DataError AssetDatabase::wrongType(std::string_view path, const Asset& asset, const std::string& expected) {
  return DataError(std::string(path), "",
                   "it is a " + demangledName(typeid(asset)) + " asset where a " + expected + " is expected");
}

std::filesystem::path AssetLoadContext::filePath() const { return database_.resolve(path_); }
std::string AssetLoadContext::text() const { return database_.readText(path_); }
std::vector<uint8_t> AssetLoadContext::bytes() const { return database_.readBytes(path_); }

// Loads the asset named by the string at `where`. A failure inside it is rethrown with the place
// that asked for it, so nested failures gain one such place per level.
std::shared_ptr<Asset> AssetLoadContext::dependency(const JsonReader& where, bool (*accepts)(const Asset&),
                                                    const std::string& expectedType) const {
  const std::string target = where.asString();
  std::shared_ptr<Asset> asset;
  try {
    asset = database_.load(target);
  } catch (const DataError& e) {
    throw e.neededBy(where.file(), where.pointer());
  }
  // The asset is already cached by now and stays so, even when its type is refused here.
  if (!accepts(*asset))
    where.fail("\"" + target + "\" is a " + demangledName(typeid(*asset)) + " asset where a " + expectedType +
               " is expected");
  return asset;
}

}  // namespace quench

#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

class AssetDatabase;

// What a loader gets: the asset path it is asked for and the database, through which it reads
// the file and loads the assets this one needs. Loaders may run on a worker thread: they must
// not touch the world, the window or the GPU.
class AssetLoadContext {
 public:
  AssetLoadContext(AssetDatabase& database, std::string path) : database_(database), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  AssetDatabase& database() const { return database_; }
  std::filesystem::path filePath() const;
  std::string text() const;
  std::vector<uint8_t> bytes() const;
  // A reader over `document`, for errors that name this file.
  JsonReader reader(const nlohmann::json& document) const { return JsonReader(document, path_); }

  // Loads the asset whose path is the string at `where`; a failure inside it is reported as
  // needed by this file at that pointer.
  template <class T>
  std::shared_ptr<T> dependency(const JsonReader& where) const {
    auto asset = dependency(where, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; },
                            demangledName(typeid(T)));
    return std::static_pointer_cast<T>(asset);
  }
  std::shared_ptr<Asset> dependency(const JsonReader& where, bool (*accepts)(const Asset&),
                                    const std::string& expectedType) const;

 private:
  AssetDatabase& database_;
  std::string path_;
};

}  // namespace quench

/*
 * Registers the recipe that turns "adsConfig" JSON into an AdConfigAsset, reporting bad data as a
 * DataError with file and pointer.
 */
#include "packages/adnet/AdConfigAsset.h"

#include "engine/assets/AssetDatabase.h"

namespace quench::adnet {

namespace {
// Exists so that its initializer performs the registration; the value itself is not used.
[[maybe_unused]] const bool adConfigAssetRegistered = [] {
  AssetDatabase::registerRecipe("adsConfig", [](const JsonReader& recipe, AssetLoadContext&) -> std::shared_ptr<Asset> {
    std::string pointer, expected;
    std::optional<AdConfig> config = AdConfig::fromJson(recipe.value(), pointer, expected);
    if (!config) throw DataError(recipe.file(), pointer, "expected " + expected + "; fix the value in the file");
    return std::make_shared<AdConfigAsset>(std::move(*config));
  });
  return true;
}();
}  // namespace

AdConfigAsset::~AdConfigAsset() = default;

}  // namespace quench::adnet

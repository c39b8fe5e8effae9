#pragma once
// The ads settings file as an asset, so that a scene value can point at it
// ("config/ads.json") and whoever holds it reads the same identifiers and settings.
#include "engine/core/Asset.h"
#include "packages/adnet/AdConfig.h"

namespace quench::adnet {

class AdConfigAsset final : public Asset {
 public:
  explicit AdConfigAsset(AdConfig config) : config_(std::move(config)) {}
  ~AdConfigAsset() override;

  const AdConfig& config() const { return config_; }

 private:
  AdConfig config_;
};

}  // namespace quench::adnet

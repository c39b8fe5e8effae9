#pragma once
// Where the main menu's store buttons lead: the store's host, the publisher's developer name
// and the game's package identifier, read from assets/config/store.json so that a build for
// another store or publisher changes a file, not code:
//
//   {"host": "play.google.com", "developer": "Quench Games", "package": "com.quench.firefighter"}
#include <string>

namespace quench {
class AssetDatabase;
}

namespace quench::game {

struct StoreConfig {
  std::string host = "play.google.com";
  std::string developer = "Quench Games";
  std::string package = "com.quench.firefighter";

  static constexpr const char* kDefaultPath = "config/store.json";

  // Reads the file; throws DataError naming the file and the key for a bad one.
  static StoreConfig load(AssetDatabase& assets, const std::string& path = kDefaultPath);

  // The settings of this run (set at start-up; the defaults above until then).
  static StoreConfig& current();
};

// The store page that lists the publisher's games, and this game's own page.
std::string developerPageUrl(const std::string& host, const std::string& developer);
std::string detailsPageUrl(const std::string& host, const std::string& packageId);
// Percent-encodes everything but unreserved characters, so a name cannot add query keys.
std::string encodeQueryValue(const std::string& value);

}  // namespace quench::game

/*
 * Checks that the store configuration loads from its shipped file, that a bad file is refused with
 * an error naming the key at fault, and that page addresses encode their query value.
 */
#include "game/menus/StoreConfig.h"

#include <gtest/gtest.h>

#include "engine/assets/DataError.h"
#include "tests/support/TempAssets.h"

namespace quench::game {
namespace {

TEST(StoreConfigTest, TheShippedFileNamesTheStoreTheDeveloperAndThePackage) {
  AssetDatabase assets(AssetDatabase::defaultRoot());
  const StoreConfig c = StoreConfig::load(assets);
  EXPECT_EQ(c.host, "play.google.com");
  EXPECT_FALSE(c.developer.empty());
  EXPECT_FALSE(c.package.empty());
}

TEST(StoreConfigTest, BadFilesNameTheKeyThatIsWrong) {
  // In turn: a host with a path and query attached, an empty host, a misspelt key and a number
  // where text belongs. For the misspelt key the message must show it as written in the file.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"host": "evil.example/x?", "developer": "a", "package": "b"})", "host"},
      {R"({"host": "", "developer": "a", "package": "b"})", "host"},
      {R"({"hots": "play.google.com"})", "hots"},
      {R"({"developer": 3})", "developer"},
  };
  for (auto [text, key] : cases) {
    testing::TempAssets assets;
    assets.write("config/store.json", text);
    try {
      StoreConfig::load(assets.db());
      // Reached only when load() accepts the file without throwing.
      ADD_FAILURE() << "accepted " << text;
    } catch (const DataError& e) {
      EXPECT_NE(e.message().find(key), std::string::npos) << e.message();
    }
  }
}

TEST(StoreConfigTest, PageAddressesEncodeTheirQueryValue) {
  // A space becomes %20, not a plus sign.
  EXPECT_EQ(developerPageUrl("play.google.com", "Quench Games"),
            "https://play.google.com/store/apps/developer?id=Quench%20Games");
  EXPECT_EQ(detailsPageUrl("play.google.com", "com.quench.firefighter"),
            "https://play.google.com/store/apps/details?id=com.quench.firefighter");
  EXPECT_EQ(encodeQueryValue("a&b=c#d"), "a%26b%3Dc%23d");
}

}  // namespace
}  // namespace quench::game

/*
 * Checks how ad settings are read from JSON, both from the file at the default path and from text
 * given in the test. Good input yields a config whose missing keys keep their defaults; bad input
 * yields no config and fills the error string passed in. A table of broken inputs drives the error
 * checks: one line, starting with the file name, pointing at the place, and free of the identifier
 * that was rejected.
 */
#include "packages/adnet/AdConfig.h"

#include <gtest/gtest.h>

#include <cctype>

namespace quench::adnet {
namespace {

// True for exactly 32 hex digits. With upperOnly set, a to f are refused while 0 to 9 still pass.
// The loop uses unsigned char because the cctype functions are undefined for negative values.
bool isHex32(const std::string& s, bool upperOnly) {
  if (s.size() != 32) return false;
  for (unsigned char c : s)
    if (!std::isxdigit(c) || (upperOnly && std::islower(c))) return false;
  return true;
}

// Ties the data file to what the code expects of it: sample and live ids present, and known
// devices with well-formed ids. An edit that drops one of these entries fails here.
TEST(AdConfigTest, TheShippedFileHoldsTheSampleIdsTestDevicesAndPlacements) {
  std::string error;
  std::optional<AdConfig> config = AdConfig::load(AdConfig::defaultPath(), error);
  ASSERT_TRUE(config) << error;
  for (const std::string* id : {&config->liveAppId, &config->liveBannerId, &config->liveInterstitialId,
                                &config->liveRewardedId, &config->secondaryGameId})
    EXPECT_FALSE(id->empty());
  EXPECT_NE(config->liveAppId, config->sampleAppId) << "live and test mode ask for different ads";
  EXPECT_FALSE(config->sampleAppId.empty());
  EXPECT_FALSE(config->sampleBannerId.empty());
  EXPECT_FALSE(config->sampleInterstitialId.empty());
  EXPECT_FALSE(config->sampleRewardedId.empty());
  for (const char* device : {"galaxyE7", "J7", "galaxyTabA"}) {
    ASSERT_TRUE(config->testDevices.contains(device)) << device;
    EXPECT_TRUE(isHex32(config->testDevices.at(device), true)) << device << ": 32 upper-case hex digits";
  }
  ASSERT_TRUE(config->testDevices.contains("placeholder"));
  EXPECT_TRUE(isHex32(config->testDevices.at("placeholder"), false));
  // An unknown device name falls back to the placeholder entry, while a listed one gets its own
  // id.
  EXPECT_EQ(config->testDeviceId("no such phone"), config->testDevices.at("placeholder"));
  EXPECT_EQ(config->testDeviceId("J7"), config->testDevices.at("J7"));

  std::vector<std::string> placements;
  for (const auto& p : config->simulation.placements) placements.push_back(p.id);
  // The comparison covers order as well as content, so reordering the placements in the file fails
  // too.
  EXPECT_EQ(placements, (std::vector<std::string>{"video", "rewardedVideo"}));
  EXPECT_LE(config->simulation.closeDelay, AdSimulationSettings::kMaxCloseDelay);
}

// An empty object is valid input. The simulation values are compared with a default-constructed
// settings object, so changing a default does not break this test.
TEST(AdConfigTest, MissingKeysKeepTheirDefaults) {
  std::string error;
  std::optional<AdConfig> config = AdConfig::parse("{}", "ads.json", error);
  ASSERT_TRUE(config) << error;
  const AdSimulationSettings defaults;
  EXPECT_EQ(config->simulation.fillRate, defaults.fillRate);
  EXPECT_EQ(config->simulation.closeDelay, defaults.closeDelay);
  EXPECT_TRUE(config->sampleAppId.empty());
  EXPECT_EQ(config->testDeviceId("J7"), "");
}

// The fractions 0.25 and 0.5 are exact in binary, so plain equality is enough after the conversion
// to float.
TEST(AdConfigTest, ReadsEverySimulationSetting) {
  std::string error;
  std::optional<AdConfig> config = AdConfig::parse(R"({"simulation": {"seed": 42, "loadLatency": 2, "loadLatencyJitter": 0.25,
      "fillRate": 0.5, "closeAtOnce": true, "closeDelay": 3, "videoLength": 20, "reward": {"type": "gems", "amount": 4}}})",
                                                   "ads.json", error);
  ASSERT_TRUE(config) << error;
  const AdSimulationSettings& s = config->simulation;
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.loadLatency, 2.0f);
  EXPECT_EQ(s.loadLatencyJitter, 0.25f);
  EXPECT_EQ(s.fillRate, 0.5f);
  EXPECT_TRUE(s.closeAtOnce);
  EXPECT_EQ(s.closeDelay, 3.0f);
  EXPECT_EQ(s.videoLength, 20.0f);
  EXPECT_EQ(s.rewardType, "gems");
  EXPECT_EQ(s.rewardAmount, 4.0);
}

// One broken input and the text its error must contain, mostly a JSON pointer to the offending
// value.
struct BadFile {
  const char* text;
  const char* where;  ///< what the error line must point at
};

// The rows cover values out of range, wrong types, empty ids, and keys that are unknown or
// repeated. A misspelt key such as filRate is an error, not a silent default. The ZZ device id has
// the right length of 32 but is not hex. A missing placement id is reported with its array index,
// 0. The last three rows are caught while reading the JSON, so they expect a phrase instead of a
// pointer; 1e400 is too large for a double.
const BadFile kBadFiles[] = {
    {R"({"simulation": {"fillRate": 1.5}})", "/simulation/fillRate"},
    {R"({"simulation": {"closeDelay": 6}})", "/simulation/closeDelay"},
    {R"({"simulation": {"loadLatency": -1}})", "/simulation/loadLatency"},
    {R"({"simulation": {"seed": -3}})", "/simulation/seed"},
    {R"({"simulation": {"closeAtOnce": "yes"}})", "/simulation/closeAtOnce"},
    {R"({"simulation": {"filRate": 0.5}})", "/simulation/filRate"},
    {R"({"primary": {"testDevices": {"J7": "SECRET0123"}}})", "/primary/testDevices/J7"},
    {R"({"primary": {"testDevices": {"J7": "ZZ66B4020E3B050F4C3405B8F35207D6"}}})", "/primary/testDevices/J7"},
    {R"({"primary": {"sampleIds": {"app": ""}}})", "/primary/sampleIds/app"},
    {R"({"primary": {"sampleIds": {"app": 3}}})", "/primary/sampleIds/app"},
    {R"({"primary": {"liveIds": {"banner": ""}}})", "/primary/liveIds/banner"},
    {R"({"primary": {"liveIds": {"video": "SECRET0123"}}})", "/primary/liveIds/video"},
    {R"({"secondary": {"gameId": 1234567}})", "/secondary/gameId"},
    {R"({"type": "material"})", "/type"},
    {R"({"secondary": {"placements": [{"showable": true}]}})", "/secondary/placements/0/id"},
    {R"({"secondary": {"placements": {"id": "video"}}})", "/secondary/placements"},
    {R"([1, 2])", "/"},
    {R"({"simulation": )", "not valid JSON"},
    {R"({"simulation": {"fillRate": 1e400}})", "number overflow"},
    {R"({"primary": {}, "primary": {}})", "\"primary\" appears twice"},
};

TEST(AdConfigTest, BadDataIsOneLineNamingTheFileAndThePlaceWithoutQuotingIdentifiers) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.text);
    std::string error;
    // The second argument is just the name to put in the message; the text to parse is the first.
    EXPECT_FALSE(AdConfig::parse(bad.text, "config/ads.json", error));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(error.rfind("config/ads.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(bad.where), std::string::npos) << error;
    // SECRET0123 stands in some rows as a rejected identifier. Finding it in the message would
    // mean the error leaks ids into logs.
    EXPECT_EQ(error.find("SECRET0123"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Loading a path that does not exist returns no config and names the path, so the reader knows
// where the file was looked for.
TEST(AdConfigTest, AMissingFileSaysWhichPath) {
  std::string error;
  EXPECT_FALSE(AdConfig::load("/nonexistent/quench/ads.json", error));
  EXPECT_NE(error.find("/nonexistent/quench/ads.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace quench::adnet

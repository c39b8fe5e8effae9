/*
 * Checks that the ad request builder hands on what it was given, and that an untouched builder
 * gives a request equal in emptiness to a default one. Requests are read through accessors after
 * build().
 */
#include "packages/adnet/AdRequest.h"

#include <gtest/gtest.h>

namespace quench::adnet {
namespace {

// Covers lists, optional values and a key set twice. The two color_bg calls leave one entry with
// the second value, because extras are a map. The test devices must come back in the order they
// were added.
TEST(AdRequestTest, TheBuilderKeepsEverythingItWasGivenInOrder) {
  using namespace std::chrono;
  const AdRequest r = AdRequest::Builder()
                          .addTestDevice(std::string(AdRequest::kTestDeviceSimulator))
                          .addTestDevice("device-under-test")
                          .addKeyword("game")
                          .setGender(Gender::Male)
                          .setBirthday(year{1985} / 1 / 1)
                          .tagForChildDirectedTreatment(false)
                          .addExtra("color_bg", "000000")
                          .addExtra("color_bg", "9B30FF")
                          .build();
  EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "device-under-test"}));
  EXPECT_TRUE(r.isTestDevice("SIMULATOR"));
  EXPECT_FALSE(r.isTestDevice("other"));
  EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
  EXPECT_EQ(r.gender(), Gender::Male);
  EXPECT_EQ(r.birthday(), year{1985} / January / 1);
  ASSERT_TRUE(r.childDirectedTreatment().has_value()) << "tagged false is not the same as untagged";
  EXPECT_FALSE(*r.childDirectedTreatment());
  EXPECT_EQ(r.extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}})) << "the later value wins";
  EXPECT_FALSE(r.isEmpty());
}

TEST(AdRequestTest, AnUntouchedBuilderGivesAnEmptyRequest) {
  const AdRequest r = AdRequest::Builder().build();
  EXPECT_TRUE(r.isEmpty());
  // Gender, birthday and child treatment are absent, not set to some default, so a caller can tell
  // that nothing was said.
  EXPECT_FALSE(r.gender());
  EXPECT_FALSE(r.birthday());
  EXPECT_FALSE(r.childDirectedTreatment());
  EXPECT_TRUE(AdRequest().isEmpty());
}

}  // namespace
}  // namespace quench::adnet

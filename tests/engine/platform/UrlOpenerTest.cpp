/*
 * Checks which web addresses are passed on to xdg-open and which are refused. An opener is built
 * from a list of allowed hosts and a launcher function; most tests supply a launcher that records
 * the program and arguments instead of starting anything. The last test goes through Platform in a
 * Harness world, where the allowed host comes from the settings, and also covers focus reports and
 * the quit request.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

struct Launch {
  std::string program;
  std::vector<std::string> args;
};

class UrlOpenerTest : public ::testing::Test {
 protected:
  // The lambda reads launches and launcherWorks through `this`. Both are declared after the
  // opener, so it must not be called before the fixture is fully built.
  UrlOpener opener{{"play.google.com"}, [this](const std::string& p, const std::vector<std::string>& a) {
                     launches.push_back({p, a});
                     return launcherWorks;
                   }};
  std::vector<Launch> launches;
  bool launcherWorks = true;
  LogCapture log;
};

TEST_F(UrlOpenerTest, RefusesWhatIsNotHttpsOfAnAllowedHost) {
  const char* refused[] = {
      "http://play.google.com/store/apps/details?id=x",  // not https
      "ftp://play.google.com/",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "play.google.com/store",                       // no scheme
      "https://evil.example.com/store",              // another host
      "https://play.google.com.evil.com/store",      // a host that only starts like the store's
      "https://evil.com/?u=https://play.google.com",  // the store only in the query
      "https://user@play.google.com/store",           // credentials
      "https://evil.com@play.google.com/",            // ... whichever side
      "https://play.google.com:8080/store",           // another port
      "https://play.google.com/store apps",           // a space
      "https://play.google.com/\n--help",             // a line break
      "https://play.google.com/caf\xC3\xA9",          // non-ASCII
      "https://",                                      // no host
      "",
      "--version",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    Log::clearRecent();
    EXPECT_FALSE(opener.open(url));
    EXPECT_TRUE(log.containsSubstring("open web address refused"));
  }
  // A false result alone would not show that the launcher was left alone; the empty list does.
  EXPECT_TRUE(launches.empty());
}

TEST_F(UrlOpenerTest, PassesAllowedAddressesAsOneArgumentToXdgOpen) {
  const char* allowed[] = {
      "https://play.google.com/store/apps/details?id=com.quench.firefighter",
      "https://play.google.com/store/apps/developer?id=Quench+Games&hl=en#top",
      "HTTPS://Play.Google.Com/store",
      "https://play.google.com:443/store",
      "https://play.google.com",
  };
  for (const char* url : allowed) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(opener.open(url));
    ASSERT_FALSE(launches.empty());
    EXPECT_EQ(launches.back().program, "xdg-open");
    // The address arrives exactly as given, as a single argument: & ? and # are untouched, and the
    // upper-case scheme and host are matched without being rewritten.
    EXPECT_EQ(launches.back().args, std::vector<std::string>{url});
  }
  EXPECT_FALSE(log.hasErrors());
}

TEST_F(UrlOpenerTest, HeadlessRunsOnlyLogTheAddress) {
  UrlOpener headless({"play.google.com"}, PlatformSettings::headless().launcher);
  EXPECT_TRUE(headless.open("https://play.google.com/store/apps/details?id=x"));
  EXPECT_TRUE(log.contains("open web address (headless): https://play.google.com/store/apps/details?id=x"));
  // The host check also applies with the headless launcher.
  EXPECT_FALSE(headless.open("https://elsewhere.example/"));
}

TEST_F(UrlOpenerTest, AFailedLaunchIsAnErrorLine) {
  // The address below is an allowed one, so the failure can only come from the launcher.
  launcherWorks = false;
  EXPECT_FALSE(opener.open("https://play.google.com/store"));
  EXPECT_TRUE(log.containsSubstring("could not run xdg-open"));
}

TEST_F(UrlOpenerTest, PlatformOpensOnlyTheStoresHostAndQuits) {
  testing::Harness h;
  PlatformSettings s;
  s.storeHost = "store.example.org";
  s.launcher = [this](const std::string& p, const std::vector<std::string>& a) {
    launches.push_back({p, a});
    return true;
  };
  Platform& platform = h.world().addSystem<Platform>(h.world(), s);
  EXPECT_EQ(platform.applicationId(), "com.quench.firefighter");
  // The setting replaces the store host, so even play.google.com is refused here, and the single
  // recorded launch further down belongs to the second call.
  EXPECT_FALSE(platform.openUrl("https://play.google.com/store"));
  EXPECT_TRUE(platform.openUrl("https://store.example.org/store/apps/details?id=" + platform.applicationId()));
  ASSERT_EQ(launches.size(), 1u);

  std::vector<bool> seen;
  platform.focusChanged.add([&](bool f) { seen.push_back(f); });
  platform.setFocused(false);
  // Setting the same state again is not reported: three calls give two entries. The first call
  // does count, so the platform starts out focused.
  platform.setFocused(false);
  platform.setFocused(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  platform.quit();
  EXPECT_TRUE(h.world().quitRequested());
}

}  // namespace
}  // namespace quench

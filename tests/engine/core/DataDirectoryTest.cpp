/*
 * Checks how the game's data folder is chosen, created and refused. The choice depends on
 * environment variables shared by the whole process, so the fixture saves them, points the tests
 * at a fresh temporary folder and undoes both afterwards. Each test passes an override or sets the
 * variables, calls the resolver, and looks at the returned path and the disk.
 */
#include "engine/core/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace quench {
namespace {

namespace fs = std::filesystem;

// Gives each test its own HOME and XDG_DATA_HOME and puts the real ones back afterwards.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's in place, so it needs a writable string, which
    // then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "quench-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    saveEnv("HOME", savedHome);
    saveEnv("XDG_DATA_HOME", savedXdg);
  }
  void TearDown() override {
    restoreEnv("HOME", savedHome);
    restoreEnv("XDG_DATA_HOME", savedXdg);
    // With an error code, a failed cleanup does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // An unset variable leaves the optional empty, which differs from one set to an empty string;
  // restoreEnv needs that difference to unset the first and set the second.
  static void saveEnv(const char* name, std::optional<std::string>& into) {
    if (const char* v = std::getenv(name)) into = v;
  }
  static void restoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  fs::path root;
  std::optional<std::string> savedHome;
  std::optional<std::string> savedXdg;
};

TEST_F(DataDirectoryTest, ChoosesTheFolderByPriority) {
  const fs::path home = root / "home";
  const fs::path xdg = root / "xdg";
  const fs::path given = root / "given" / "deeper";
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    const char* xdgValue;  // nullptr: unset
    // The xdgValue pointers borrow from the xdg path above, which must outlive this table.
    fs::path expected;
  } cases[] = {
      {"override wins", given, xdg.c_str(), given},
      {"empty override is no override", fs::path(), xdg.c_str(), xdg / "quench"},
      {"xdg", std::nullopt, xdg.c_str(), xdg / "quench"},
      {"empty xdg falls back to home", std::nullopt, "", home / ".local/share/quench"},
      {"relative xdg is ignored", std::nullopt, "relative/dir", home / ".local/share/quench"},
      {"no xdg", std::nullopt, nullptr, home / ".local/share/quench"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("HOME", home.c_str(), 1);
    if (c.xdgValue != nullptr) {
      ::setenv("XDG_DATA_HOME", c.xdgValue, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    const fs::path got = resolveDataDirectory(c.override);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(fs::is_directory(got));  // created with its parents
    // Several cases expect the same folder, so without this a later one could pass on a folder
    // left by an earlier one.
    fs::remove_all(got);
  }
}

TEST_F(DataDirectoryTest, ExistingFolderIsFine) {
  const fs::path given = root / "saves";
  fs::create_directory(given);
  std::ofstream(given / "settings.json") << "{}";
  EXPECT_EQ(resolveDataDirectory(given), given);
  EXPECT_TRUE(fs::exists(given / "settings.json"));
}

TEST_F(DataDirectoryTest, FolderThatCannotBeMadeThrowsAClearMessage) {
  const fs::path blocker = root / "a-file";
  std::ofstream(blocker) << "x";
  // One path is a plain file and the other lies beneath it, so neither can become a directory.
  for (const fs::path& bad : {blocker, blocker / "under"}) {
    SCOPED_TRACE(bad.string());
    try {
      resolveDataDirectory(bad);
      // Reached only if the call returned normally.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(bad.string()), std::string::npos) << what;
      EXPECT_NE(what.find("--data-dir"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace quench

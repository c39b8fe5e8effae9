/*
 * Checks what a settings store answers after changes, and how the file-backed one treats the disk.
 * One table of scripted changes runs against both the memory and the file store, the latter also
 * after reopening. The rest opens file stores on prepared folders holding links, leftovers, broken
 * files or things that are not files, then compares three things: the store's answers, the names
 * and bytes left in the folder, and the captured log lines. The capture has to exist before the
 * store is opened, because loading already happens, and may already log, in the constructor.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/FileSettingsStore.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"

namespace quench {
namespace {

namespace fs = std::filesystem;

// Both ends of the range a store must hold; the TooLarge and TooSmall cases below lie one step
// beyond them.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Each test's folder carries the file's own prefix, to tell leftovers apart.
struct SettingsFolder : ::quench::testing::TempFolder {
  SettingsFolder() : ::quench::testing::TempFolder("quench-settings") {}
};

// Binary mode gives the bytes exactly as stored. A file that cannot be opened yields an empty
// string, so a caller that must tell missing from empty has to check that separately.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are in the file before a store opened on the next line reads it.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lists one level only and sorts it, since directory iteration has no fixed order and the tests
// compare whole lists.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------------------------
// Behaviour shared by every store: a script of changes, then what the store must answer.

struct Op {
  enum Kind { Set, Delete } kind;
  std::string key;
  // Has no meaning for a Delete, where it stays 0.
  int32_t value = 0;
};
Op set(std::string key, int32_t value) { return {Op::Set, std::move(key), value}; }
Op del(std::string key) { return {Op::Delete, std::move(key)}; }

// Presence is checked apart from the value, because a missing key with default 0 and a stored 0
// give the same getInt answer. Where a key is present its default differs from the stored value,
// so an answer that fell back to the default would show.
struct Lookup {
  std::string key;
  int32_t defaultValue;
  int32_t expected;
  bool present;
};

struct StoreCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<Lookup> lookups;
  // The complete contents expected at the end, so a key that should be gone or was never set is
  // caught even if no lookup asks for it.
  std::map<std::string, int32_t> all;
};
// Test names carry the case's name; this keeps gtest from also printing the struct's bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

// The names become part of test names, so they must be unique and use only letters, digits and
// underscores. The "zero" lookup passes 9 as default to show that a stored 0 counts as present.
// UnusualKeys includes the empty key and characters that JSON has to escape, which matters when
// the file store writes them and reads them back.
const StoreCase kStoreCases[] = {
    {"MissingKeyGivesTheDefault",
     {},
     {{"Level", 7, 7, false}, {"Level", 0, 0, false}, {"Level", -1, -1, false}},
     {}},
    {"KeysAreCaseSensitive",
     {set("Score", 1), set("score", 2)},
     {{"Score", 0, 1, true}, {"score", 0, 2, true}, {"SCORE", -5, -5, false}},
     {{"Score", 1}, {"score", 2}}},
    {"OverwriteKeepsTheLastValue",
     {set("Coins", 10), set("Coins", 25), set("Coins", 3)},
     {{"Coins", 0, 3, true}},
     {{"Coins", 3}}},
    {"ExtremeAndNegativeValues",
     {set("min", kMin), set("max", kMax), set("minusOne", -1), set("zero", 0)},
     {{"min", 0, kMin, true},
      {"max", 0, kMax, true},
      {"minusOne", 0, -1, true},
      {"zero", 9, 0, true}},
     {{"max", kMax}, {"min", kMin}, {"minusOne", -1}, {"zero", 0}}},
    {"DeleteRemovesOnlyThatKey",
     {set("a", 1), set("b", 2), del("a"), del("never-set")},
     {{"a", 9, 9, false}, {"b", 0, 2, true}},
     {{"b", 2}}},
    {"SetAfterDeleteComesBack",
     {set("Vehicle", 4), del("Vehicle"), set("Vehicle", 5)},
     {{"Vehicle", 0, 5, true}},
     {{"Vehicle", 5}}},
    {"UnusualKeys",
     {set("", 1), set("with space", 2), set("quote\"and\\slash", 3), set("Höhe", 4)},
     {{"", 0, 1, true}, {"with space", 0, 2, true}, {"quote\"and\\slash", 0, 3, true},
      {"Höhe", 0, 4, true}},
     {{"", 1}, {"with space", 2}, {"quote\"and\\slash", 3}, {"Höhe", 4}}},
};

// Takes the store as const, so asking cannot change it, and the same case can be checked on the
// live store and then on a reopened one.
void expectAnswers(const SettingsStore& store, const StoreCase& c) {
  for (const auto& l : c.lookups) {
    SCOPED_TRACE("key \"" + l.key + "\"");
    EXPECT_EQ(store.getInt(l.key, l.defaultValue), l.expected);
    EXPECT_EQ(store.hasKey(l.key), l.present);
  }
  EXPECT_EQ(store.all(), c.all);
}

enum class StoreKind { Memory, File };
void PrintTo(StoreKind k, std::ostream* os) { *os << (k == StoreKind::Memory ? "memory" : "file"); }

// Two kinds times seven cases makes 14 tests, each with its own folder and store.
class SharedStoreTest : public ::testing::TestWithParam<std::tuple<StoreKind, StoreCase>> {};

TEST_P(SharedStoreTest, AnswersAfterTheChanges) {
  const auto& [kind, c] = GetParam();
  SettingsFolder folder;
  const fs::path file = folder.path() / "settings.json";
  LogCapture capture;
  std::unique_ptr<SettingsStore> store;
  if (kind == StoreKind::Memory) {
    store = std::make_unique<MemorySettingsStore>();
  } else {
    store = std::make_unique<FileSettingsStore>(file);
  }
  for (const auto& op : c.ops) {
    if (op.kind == Op::Set) {
      store->setInt(op.key, op.value);
    } else {
      store->deleteKey(op.key);
    }
  }
  expectAnswers(*store, c);
  if (kind == StoreKind::File) {
    SCOPED_TRACE("after reopening");
    // The first store is still alive, but this one has only the file to go by, so it proves that
    // each change reached the disk. With no changes at all there is no file, and it must come up
    // empty.
    FileSettingsStore reopened(file);
    expectAnswers(reopened, c);
  }
  EXPECT_FALSE(capture.hasErrors());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SharedStoreTest,
    ::testing::Combine(::testing::Values(StoreKind::Memory, StoreKind::File),
                     ::testing::ValuesIn(kStoreCases)),
    [](const auto& info) {
      // The kind goes in front because each case runs once per kind and gtest demands unique
      // names, for example Memory_UnusualKeys and File_UnusualKeys.
      return std::string(std::get<0>(info.param) == StoreKind::Memory ? "Memory_" : "File_") +
             std::get<1>(info.param).name;
    });

// ---------------------------------------------------------------------------------------------
// The file store.

class FileSettingsStoreTest : public ::testing::Test {
 protected:
  SettingsFolder folder;
  fs::path file = folder.path() / "settings.json";
  // In place before a test body opens its store, so lines logged while loading are caught as well.
  LogCapture capture;
};

TEST_F(FileSettingsStoreTest, WritesAJsonObjectOfInts) {
  FileSettingsStore store(file);
  EXPECT_EQ(store.path(), file);
  store.setInt("Level", 3);
  store.setInt("Sound", 0);
  const auto json = nlohmann::json::parse(readBytes(file));
  // Compared as parsed JSON, so spacing and key order in the file are free to change.
  EXPECT_EQ(json, nlohmann::json({{"Level", 3}, {"Sound", 0}}));
}

TEST_F(FileSettingsStoreTest, MissingFileIsEmptyWithoutAMessage) {
  FileSettingsStore store(file);
  EXPECT_TRUE(store.all().empty());
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(fs::exists(file));  // nothing written until something changes
}

TEST_F(FileSettingsStoreTest, ReadsAFileWrittenByHand) {
  // Spacing a store would not need to write, and both ends of the 32-bit range, which must still
  // be accepted.
  writeBytes(file, R"({ "Level": 12, "Low": -2147483648, "High": 2147483647 })");
  FileSettingsStore store(file);
  EXPECT_EQ(store.all(),
            (std::map<std::string, int32_t>{{"High", kMax}, {"Level", 12}, {"Low", kMin}}));
  EXPECT_FALSE(capture.hasErrors());
}

TEST_F(FileSettingsStoreTest, LeavesNoTempFilesBehind) {
  FileSettingsStore store(file);
  for (int i = 0; i < 20; ++i) {
    // The keys go round k0, k1, k2, and k1 is deleted at i = 0, 5, 10 and 15. At 0 it does not
    // exist yet, at 10 it was set one line earlier, so deletes of missing and of fresh keys are
    // both covered.
    store.setInt("k" + std::to_string(i % 3), i);
    if (i % 5 == 0) store.deleteKey("k1");
  }
  // The lock file stays after use; only temp files must be gone.
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"settings.json", "settings.json.lock"}));
}

TEST_F(FileSettingsStoreTest, RemovesTempFilesOfADeadWriterOnOpen) {
  writeBytes(folder.path() / "settings.json.tmp-99999-0", "{\"half");
  // Starts with another file's name, so clearing this store's leftovers must pass it by.
  writeBytes(folder.path() / "other.json.tmp-1-0", "not ours");
  writeBytes(file, R"({"Level": 2})");
  FileSettingsStore store(file);
  EXPECT_EQ(store.getInt("Level"), 2);
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"other.json.tmp-1-0", "settings.json", "settings.json.lock"}));
}

TEST_F(FileSettingsStoreTest, TwoStoresOnOneFileKeepEachOthersKeys) {
  FileSettingsStore first(file);
  FileSettingsStore second(file);  // loaded before first writes anything
  first.setInt("a", 1);
  second.setInt("b", 2);
  EXPECT_EQ(second.getInt("a"), 1);  // picked up when it re-read the file under the lock
  // The file goes from {a:1, b:2} to {a:1} here, and to {a:1, c:3} with the next line.
  first.deleteKey("b");              // first never saw b in memory; the delete must still land
  first.setInt("c", 3);
  // This store set b itself earlier. Its save must start from the file as it now is, or its old
  // memory would bring b back and lose c.
  second.setInt("a", 10);

  FileSettingsStore fresh(file);
  EXPECT_EQ(fresh.all(), (std::map<std::string, int32_t>{{"a", 10}, {"c", 3}}));
  EXPECT_FALSE(capture.hasErrors());
}

TEST_F(FileSettingsStoreTest, SaveFailureIsReportedAndTheValueStillChanges) {
  writeBytes(file, R"({"Level": 1})");
  FileSettingsStore store(file);

  // A file-size limit of a few bytes makes the temp write fail the way a full disk does.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
  // fails with EFBIG instead, whose text is the "File too large" looked for below.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
  // one again without privileges.
  tiny.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  store.setInt("Level", 2);
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler belong to the whole process, so both go back before any check can leave the
  // test early.
  std::signal(SIGXFSZ, oldHandler);

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("File too large"), std::string::npos) << lines[0].text;
  // Memory has moved on to 2 while the file keeps its old bytes exactly, down to the spacing: the
  // failed write never touched the real file.
  EXPECT_EQ(store.getInt("Level"), 2);
  EXPECT_EQ(readBytes(file), R"({"Level": 1})");
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"settings.json", "settings.json.lock"}));

  store.setInt("Level", 3);  // the disk is fine again
  EXPECT_EQ(FileSettingsStore(file).getInt("Level"), 3);
}

TEST_F(FileSettingsStoreTest, MissingFolderIsReportedOnSaveNotACrash) {
  const fs::path gone = folder.path() / "gone" / "settings.json";
  FileSettingsStore store(gone);
  // Opening is quiet, as for a missing file; the absent folder only becomes an error once
  // something has to be saved.
  EXPECT_TRUE(capture.lines().empty());
  store.setInt("Level", 4);
  EXPECT_EQ(store.getInt("Level"), 4);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.containsSubstring(gone.string()));
}

TEST_F(FileSettingsStoreTest, FailedSavesAreCountedSoARunCanEndWithAFailure) {
  const fs::path gone = folder.path() / "gone" / "settings.json";
  FileSettingsStore store(gone);
  EXPECT_EQ(store.failedSaves(), 0);
  store.setInt("Level", 4);
  store.setInt("Score", 10);
  // One failure per change, not one per store.
  EXPECT_EQ(store.failedSaves(), 2);
  fs::create_directory(gone.parent_path());
  store.setInt("Score", 11);
  // A later success neither adds to the count nor resets it, so failures remain visible at the end
  // of a run.
  EXPECT_EQ(store.failedSaves(), 2);
  // Level is there although its own save failed: the value stayed in memory and went out with the
  // next save that worked.
  EXPECT_EQ(FileSettingsStore(gone).all(), (std::map<std::string, int32_t>{{"Level", 4}, {"Score", 11}}));
}

// Players link their saves into a synced folder: the link stays and its target gets the saves.
TEST_F(FileSettingsStoreTest, SavesThroughASymlinkLandInItsTarget) {
  fs::create_directory(folder.path() / "synced");
  const fs::path real = folder.path() / "synced" / "real.json";
  writeBytes(real, R"({"Level": 2})");
  // A relative target is resolved from the folder that holds the link, not from the process's
  // working directory.
  fs::create_symlink("synced/real.json", file);  // relative, as `ln -s` makes them

  FileSettingsStore store(file);
  EXPECT_EQ(store.getInt("Level"), 2);
  store.setInt("Level", 3);
  // Renaming a temp file onto the link's own path would replace the link and leave the target at
  // its old value.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(nlohmann::json::parse(readBytes(real)), nlohmann::json({{"Level", 3}}));
  // Neither a lock file nor a temp file may be left in the folder the link points into.
  EXPECT_EQ(namesIn(folder.path() / "synced"), std::vector<std::string>{"real.json"});
  EXPECT_FALSE(capture.hasErrors());
}

TEST_F(FileSettingsStoreTest, DanglingSymlinkGetsItsFileOnTheFirstSave) {
  fs::create_directory(folder.path() / "synced");
  // The target's folder exists but the target does not, so the path counts as missing when
  // followed, yet the link itself is there and must survive the save.
  fs::create_symlink(folder.path() / "synced" / "later.json", file);
  FileSettingsStore store(file);
  EXPECT_TRUE(store.all().empty());
  store.setInt("Score", 5);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(nlohmann::json::parse(readBytes(folder.path() / "synced" / "later.json")),
            nlohmann::json({{"Score", 5}}));
}

TEST_F(FileSettingsStoreTest, BrokenFileBehindASymlinkIsKeptAsideAndTheLinkStays) {
  const fs::path real = folder.path() / "real.json";
  writeBytes(real, "{oops");
  fs::create_symlink(real, file);
  FileSettingsStore store(file);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.containsSubstring("kept aside"));
  store.setInt("Level", 1);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(nlohmann::json::parse(readBytes(real)), nlohmann::json({{"Level", 1}}));
  // The copy is named after the link's target, real.json, and not after settings.json, because it
  // is the target that was moved.
  std::vector<std::string> aside;
  for (const auto& name : namesIn(folder.path()))
    if (name.starts_with("real.json.broken-")) aside.push_back(name);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(folder.path() / aside[0]), "{oops");
}

// ---------------------------------------------------------------------------------------------
// What is not a plain file holds no settings: it is renamed aside (its content untouched, never
// read or written), reported once in words that say what it is, and play goes on fresh.

struct NotAFileCase {
  const char* name;
  // Puts the odd entry at file before the store is opened. The folder is passed too, as the link
  // cases need a second entry beside it.
  std::function<void(const fs::path& file, const fs::path& folder)> make;
  const char* kind;  // as the error line names it
};
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

// Simply opening and reading these could hang: a FIFO blocks until a writer comes, and /dev/zero
// never reaches an end. Where a link leads to the odd thing, the kind names what is at its end, so
// LinkToAFolder expects "a folder" just as Folder does.
const NotAFileCase kNotAFileCases[] = {
    {"Folder",
     [](const fs::path& f, const fs::path&) {
       // The file inside lets the test see that the folder was moved with its content and not
       // emptied or made anew.
       fs::create_directory(f);
       writeBytes(f / "inside", "x");
     },
     "a folder"},
    {"Fifo", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
     "a FIFO"},
    {"LinkToDevZero", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
     "a character device"},
    {"LinkToAFolder",
     [](const fs::path& f, const fs::path& folder) {
       fs::create_directory(folder / "elsewhere");
       fs::create_symlink(folder / "elsewhere", f);
     },
     "a folder"},
    {"LinkLoop",
     [](const fs::path& f, const fs::path& folder) {
       // settings.json points to other and other points back, so following either never arrives at
       // a file.
       fs::create_symlink(folder / "other", f);
       fs::create_symlink(f, folder / "other");
     },
     "loop"},
};

class NotAFileTest : public ::testing::TestWithParam<NotAFileCase> {
 protected:
  SettingsFolder folder;
  fs::path file = folder.path() / "settings.json";
};

TEST_P(NotAFileTest, IsKeptAsideOnceAndSavesMakeAPlainFile) {
  const auto& c = GetParam();
  c.make(file, folder.path());
  // symlink_status does not follow links, so for the link cases this is the type of the link
  // itself.
  const auto kindBefore = fs::symlink_status(file).type();
  LogCapture capture;
  FileSettingsStore store(file);

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(c.kind), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("kept aside"), std::string::npos) << lines[0].text;
  // The message has to name the real cause and not put it down to access rights.
  EXPECT_EQ(lines[0].text.find("permission"), std::string::npos) << lines[0].text;

  std::vector<fs::path> aside;
  for (const auto& name : namesIn(folder.path()))
    if (name.starts_with("settings.json.broken-")) aside.push_back(folder.path() / name);
  ASSERT_EQ(aside.size(), 1u);
  // The same type as before means that the entry itself was moved: a link is still a link, and its
  // target stayed where it was.
  EXPECT_EQ(fs::symlink_status(aside[0]).type(), kindBefore);
  // True only for the Folder case; a link to a folder is seen here as a link.
  if (fs::is_directory(fs::symlink_status(aside[0]))) {
    EXPECT_EQ(readBytes(aside[0] / "inside"), "x");
  }

  store.setInt("Level", 5);
  EXPECT_EQ(store.failedSaves(), 0);
  // Checked without following links, so a save written through a link left in place would fail
  // here.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(FileSettingsStore(file).getInt("Level"), 5);
  EXPECT_EQ(capture.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAFileTest, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain file that appears where a save goes is replaced; anything else never is.
TEST(AtomicSaveTest, NonRegularFileThatAppearsLaterIsNotReplaced) {
  SettingsFolder folder;
  const fs::path file = folder.path() / "settings.json";
  LogCapture capture;
  // Opened while nothing is there, so the check made on opening cannot have seen the FIFO; only
  // the load that comes before the save can.
  FileSettingsStore store(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  store.setInt("Level", 1);
  // The load step keeps the FIFO aside before the save writes a fresh file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(FileSettingsStore(file).getInt("Level"), 1);
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be read are kept aside and play goes on with fresh settings.

struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* problem;  // a part of the error line that says what is wrong
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Each entry has one defect and the text that must name it. The garbage bytes need an explicit
// length of 11, as a plain C string would end at the leading zero byte. 2147483648 is one more
// than the largest 32-bit int, and 1e400 is too big even for a double. The last case is a valid
// empty object padded to maxFileBytes + 2 bytes, so only its size can be the reason to refuse it.
// DuplicateKey is well-formed too, but a plain parse would quietly keep one of the two scores.
const BrokenCase kBrokenCases[] = {
    {"GarbageBytes", std::string("\x00\xff\x13garbage{", 11), "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"Truncated", R"({"Level": 3, "Coi)", "not valid JSON"},
    {"Array", "[1, 2, 3]", "JSON array"},
    {"Number", "42", "JSON number"},
    {"StringValue", R"({"Level": 3, "Name": "Ada"})", R"("Name" ("Ada") is not a whole number)"},
    {"FractionValue", R"({"Level": 1.5})", R"("Level" (1.5) is not a whole number)"},
    {"NestedValue", R"({"Level": {"x": 1}})", R"("Level" ({"x":1}) is not a whole number)"},
    {"TooLarge", R"({"Level": 2147483648})", "outside the 32-bit range"},
    {"TooSmall", R"({"Level": -2147483649})", "outside the 32-bit range"},
    {"BeyondDouble", R"({"Score": 1e400})", "number overflow"},
    {"DeeplyNestedValue", "{\"Level\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
     "nested more than"},
    {"DuplicateKey", R"({"Score": 1, "Level": 2, "Score": 2})", R"("Score" appears twice)"},
    {"LargerThanAnySettingsFile", "{" + std::string(FileSettingsStore::maxFileBytes, ' ') + "}", "larger"},
};

class BrokenFileTest : public ::testing::TestWithParam<BrokenCase> {
 protected:
  SettingsFolder folder;
  fs::path file = folder.path() / "settings.json";
};

// Gives full paths in name order, for files set aside from settings.json itself; those named after
// a link's target do not match.
std::vector<fs::path> keptAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& name : namesIn(folder)) {
    if (name.starts_with("settings.json.broken-")) found.push_back(folder / name);
  }
  return found;
}

TEST_P(BrokenFileTest, IsReportedOnceKeptAsideAndPlayGoesOnFresh) {
  const auto& c = GetParam();
  writeBytes(file, c.bytes);
  LogCapture capture;
  FileSettingsStore store(file);

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  const std::string& text = lines[0].text;
  EXPECT_NE(text.find(file.string()), std::string::npos) << text;
  EXPECT_NE(text.find(c.problem), std::string::npos) << text;
  EXPECT_NE(text.find("kept aside"), std::string::npos) << text;
  EXPECT_NE(text.find("fresh settings"), std::string::npos) << text;

  const auto aside = keptAside(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  // The line must say where the old file went, so that its owner can find it.
  EXPECT_NE(text.find(aside[0].string()), std::string::npos) << text;
  EXPECT_EQ(readBytes(aside[0]), c.bytes);
  // The broken file was moved, not copied, and no new one is written until a setting changes.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(store.all().empty());

  store.setInt("Level", 1);
  FileSettingsStore reopened(file);
  EXPECT_EQ(reopened.all(), (std::map<std::string, int32_t>{{"Level", 1}}));
  // Neither the save nor the reopening may report the old damage a second time.
  EXPECT_EQ(capture.lines().size(), 1u);
  // Read again after the save, to show that writing fresh settings left the copy alone.
  EXPECT_EQ(readBytes(aside[0]), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFileTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenFileNamesTest, SecondBrokenFileInTheSameSecondGetsItsOwnName) {
  SettingsFolder folder;
  const fs::path file = folder.path() / "settings.json";
  LogCapture capture;
  writeBytes(file, "first");
  FileSettingsStore one(file);
  writeBytes(file, "second");
  FileSettingsStore two(file);
  // Two more in case the clock ticked between the first two.
  writeBytes(file, "third");
  FileSettingsStore three(file);

  const auto aside = keptAside(folder.path());
  ASSERT_EQ(aside.size(), 3u);
  // Comparing contents shows more than counting names: a copy that overwrote another would be
  // missing from the set.
  std::set<std::string> contents;
  for (const auto& p : aside) contents.insert(readBytes(p));
  EXPECT_EQ(contents, (std::set<std::string>{"first", "second", "third"}));
  EXPECT_EQ(capture.lines().size(), 3u);
}

TEST(BrokenFileNamesTest, FileBrokenByAnotherWriterIsKeptAsideOnTheNextSave) {
  SettingsFolder folder;
  const fs::path file = folder.path() / "settings.json";
  LogCapture capture;
  FileSettingsStore store(file);
  store.setInt("Level", 2);
  writeBytes(file, "{oops");  // something outside the game scribbled over it
  // The save reads the file again first, finds it broken and sets it aside. Unlike a store that
  // has just been opened, this one still holds Level 2 in memory, so it writes that along with
  // Coins.
  store.setInt("Coins", 7);

  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.containsSubstring("kept aside"));
  ASSERT_EQ(keptAside(folder.path()).size(), 1u);
  // What this store knew survives, with the new change.
  EXPECT_EQ(FileSettingsStore(file).all(),
            (std::map<std::string, int32_t>{{"Coins", 7}, {"Level", 2}}));
}

}  // namespace
}  // namespace quench

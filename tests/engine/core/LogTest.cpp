/*
 * Checks the Log functions and the places a line can go: memory, standard error and an optional
 * file. A LogCapture collects lines while it lives and keeps them off standard error. Since Log's
 * state is shared by the whole process, tests that open a file or switch standard error off put
 * that back themselves. The file tests work in a temporary folder and read the result back as
 * plain text.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quench {
namespace {

// Binary mode keeps the bytes as written, so exact comparisons hold. A file that cannot be opened
// gives an empty string.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The newline at the end of a text adds no empty last line: "a\nb\n" gives two lines, so the
// result can be compared with the number of lines logged.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

struct LogFolder : ::quench::testing::TempFolder {
  LogFolder() : ::quench::testing::TempFolder("quench-log") {}
};

// Sends file descriptor 2 to a file while alive, to see what the log prints to standard error.
class StderrToFile {
 public:
  // Text still buffered is flushed first so that it goes to the old target. The duplicate of
  // descriptor 2 keeps that target open until the destructor puts it back.
  explicit StderrToFile(const std::filesystem::path& file) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  // Flushes before switching back, or buffered lines would miss the file and appear on the real
  // standard error.
  ~StderrToFile() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  // Owned duplicate of the original standard error, closed after it is restored.
  int saved_;
};

TEST(LogTest, CaptureKeepsExactTextsAndLevels) {
  // Quoted game texts must survive byte for byte: quotes, trailing spaces, UTF-8, empty.
  const std::vector<LogLine> written = {
      {LogLevel::Info, "Ad \"rewarded\" finished "},
      {LogLevel::Error, "  leading spaces"},
      {LogLevel::Info, "Höhe über NN: 12 m"},
      {LogLevel::Info, ""},
      {LogLevel::Error, "tab\tinside"},
  };
  LogCapture capture;
  Log::info(written[0].text);
  Log::error(written[1].text);
  Log::write(written[2].level, written[2].text);
  Log::info(written[3].text);
  Log::write(written[4].level, written[4].text);

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].level, written[i].level);
    EXPECT_EQ(lines[i].text, written[i].text);
  }
}

TEST(LogTest, CaptureQueriesMatchExactlyOrBySubstring) {
  LogCapture capture;
  Log::info("Level 3 loaded");
  Log::info("Level 3 loaded");
  Log::info("Level 30 loaded");

  EXPECT_TRUE(capture.contains("Level 3 loaded"));
  EXPECT_FALSE(capture.contains("Level 3"));
  EXPECT_TRUE(capture.containsSubstring("Level 3"));
  EXPECT_FALSE(capture.containsSubstring("Level 4"));
  EXPECT_EQ(capture.count("Level 3 loaded"), 2);
  // "Level 30 loaded" is counted apart from "Level 3 loaded", and the next check shows that case
  // matters as well.
  EXPECT_EQ(capture.count("Level 30 loaded"), 1);
  EXPECT_EQ(capture.count("level 3 loaded"), 0);
  EXPECT_FALSE(capture.hasErrors());
  Log::error("boom");
  EXPECT_TRUE(capture.hasErrors());
}

TEST(LogTest, CaptureStartsEmpty) {
  // No capture is alive yet to silence the line, so standard error is switched off for it and on
  // again for later tests.
  Log::setStderrEnabled(false);
  Log::info("before the capture");
  Log::setStderrEnabled(true);
  LogCapture capture;
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(capture.containsSubstring("before"));
}

TEST(LogTest, RecentKeepsOnlyTheNewestLines) {
  LogCapture capture;
  const size_t extra = 5;
  for (size_t i = 0; i < Log::recentCapacity + extra; ++i) Log::info("line " + std::to_string(i));
  const auto lines = Log::recent();
  ASSERT_EQ(lines.size(), Log::recentCapacity);
  EXPECT_EQ(lines.front().text, "line " + std::to_string(extra));
  EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::recentCapacity + extra - 1));
  Log::clearRecent();
  EXPECT_TRUE(Log::recent().empty());
}

TEST(LogTest, StderrGetsPrefixedLinesAndCaptureSilencesItUntilItEnds) {
  LogFolder folder;
  const auto errFile = folder.path() / "stderr.txt";
  {
    StderrToFile redirect(errFile);
    Log::info("loud info");
    Log::error("loud error");
    {
      // Nested inside the redirect, so "quiet" would show up in the file if the capture let it
      // through.
      LogCapture capture;
      Log::info("quiet");
    }
    Log::info("loud again");
  }
  EXPECT_EQ(readText(errFile), "info: loud info\nerror: loud error\ninfo: loud again\n");
}

TEST(LogTest, FileSinkAppendsLinesUntilClosed) {
  LogFolder folder;
  const auto logFile = folder.path() / "quench.log";
  {
    // The temporary stream closes at the end of this statement, so the earlier text is on disk
    // before the log opens the file and must append to it.
    std::ofstream(logFile) << "from an earlier run\n";
  }
  LogCapture capture;
  ASSERT_TRUE(Log::openFile(logFile));
  Log::info("started");
  Log::error("texture \"hero.png\" missing");
  // An empty path closes the current file and counts as success.
  ASSERT_TRUE(Log::openFile({}));
  Log::info("after closing");

  EXPECT_EQ(readText(logFile),
            "from an earlier run\ninfo: started\nerror: texture \"hero.png\" missing\n");
  EXPECT_EQ(capture.lines().size(), 3u);  // the file is an extra sink, not instead of memory
}

TEST(LogTest, OpeningAFileInAMissingFolderFailsWithAClearLine) {
  LogFolder folder;
  const auto logFile = folder.path() / "no-such-folder" / "quench.log";
  LogCapture capture;
  EXPECT_FALSE(Log::openFile(logFile));
  const auto lines = capture.lines();
  // The failure is reported through the log itself, as a single error line that names the path and
  // the system's reason.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find(logFile.string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("No such file or directory"), std::string::npos) << lines[0].text;
  Log::info("still logging");  // no file open; must not crash
  EXPECT_TRUE(capture.contains("still logging"));
}

TEST(LogTest, LinesFromManyThreadsStayWhole) {
  LogFolder folder;
  const auto logFile = folder.path() / "threads.log";
  LogCapture capture;
  ASSERT_TRUE(Log::openFile(logFile));
  const int threads = 4;
  const int perThread = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < perThread; ++i) {
        Log::info("worker " + std::to_string(t) + " line " + std::to_string(i));
      }
    });
  }
  for (auto& w : workers) w.join();
  // Closed before reading, so the check does not depend on when lines are flushed.
  ASSERT_TRUE(Log::openFile({}));

  EXPECT_EQ(capture.lines().size(), static_cast<size_t>(threads * perThread));
  const auto fileLines = splitLines(readText(logFile));
  ASSERT_EQ(fileLines.size(), static_cast<size_t>(threads * perThread));
  for (const auto& line : fileLines) {
    // rfind with position 0 can match only at the start, so this tests the prefix. A line broken
    // into by another thread would fail here or in the count above.
    ASSERT_EQ(line.rfind("info: worker ", 0), 0u) << line;
  }
  // Each thread's lines keep their order.
  std::vector<int> next(threads, 0);
  for (const auto& line : capture.lines()) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(std::sscanf(line.text.c_str(), "worker %d line %d", &t, &i), 2);
    ASSERT_EQ(i, next[static_cast<size_t>(t)]++);
  }
}

}  // namespace
}  // namespace quench

#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileSettingsStore.h"
#include "engine/core/Log.h"

// A writer process is killed with SIGKILL at random moments while it saves a rising counter.
// Whatever the moment, the file must parse whole and hold the last value the writer was told
// was saved, or the one it was saving when it died.

namespace quench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each test's folder carries the file's own prefix, to tell leftovers apart.
struct CrashFolder : ::quench::testing::TempFolder {
  CrashFolder() : ::quench::testing::TempFolder("quench-crash") {}
};

// Runs in the forked child: no gtest, and it only ever leaves through _exit (or SIGKILL).
[[noreturn]] void runWriter(const fs::path& file, int ackFd) {
  ::alarm(20);  // a writer whose parent got lost must not live on
  Log::setStderrEnabled(false);
  Log::clearRecent();  // the memory copied from the parent may hold its lines
  FileSettingsStore store(file);
  int32_t value = store.getInt("Counter");
  for (;;) {
    ++value;
    store.setInt("Counter", value);
    // A logged line means a load or save went wrong: end on our own so the parent sees it.
    if (!Log::recent().empty()) ::_exit(3);
    if (::write(ackFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(4);
  }
}

// Appends whatever whole acknowledgements are readable now; false at end of pipe.
bool readAcks(int fd, std::string& pending, std::vector<int32_t>& acks) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  pending.append(buffer, static_cast<size_t>(n));
  size_t used = 0;
  for (; pending.size() - used >= sizeof(int32_t); used += sizeof(int32_t)) {
    int32_t v;
    std::memcpy(&v, pending.data() + used, sizeof v);
    acks.push_back(v);
  }
  pending.erase(0, used);
  return true;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SettingsCrashTest, KilledWriterLeavesTheOldOrTheNewValue) {
  CrashFolder folder;
  const fs::path file = folder.path() / "settings.json";
  const int rounds = 60;
  std::mt19937 rng(1234567);  // kill delays; fixed so a failing run is easy to repeat
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);

  int32_t fileValue = 0;  // "Counter" as found after the previous round
  int roundsWithSaves = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0) << std::strerror(errno);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
      ::close(fds[0]);
      runWriter(file, fds[1]);
    }
    ::close(fds[1]);

    // Wait for the writer's first save (a loaded machine may take a while to start it), then
    // kill it at a random moment of its run. Drain acknowledgements meanwhile, so a fast writer
    // never blocks on a full pipe.
    std::vector<int32_t> acks;
    std::string pending;
    bool open = true;
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (open && acks.empty() && Clock::now() < giveUp) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) open = readAcks(fds[0], pending, acks);
    }
    const auto killAt = Clock::now() + std::chrono::microseconds(delayMicroseconds(rng));
    while (open) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) > 0) open = readAcks(fds[0], pending, acks);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    while (open) open = readAcks(fds[0], pending, acks);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself (exit code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "): a load or save failed";
    ASSERT_TRUE(pending.empty()) << "a torn acknowledgement";

    // The writer started from the file's value and counted up by one per save.
    for (size_t i = 0; i < acks.size(); ++i) {
      ASSERT_EQ(acks[i], fileValue + 1 + static_cast<int32_t>(i));
    }
    const int32_t lastAck = acks.empty() ? fileValue : acks.back();
    if (!acks.empty()) ++roundsWithSaves;

    if (fs::exists(file)) {
      const std::string text = fileBytes(file);
      EXPECT_TRUE(nlohmann::json::accept(text)) << "torn file: " << text;
    }
    LogCapture capture;
    FileSettingsStore store(file);
    ASSERT_FALSE(capture.hasErrors()) << capture.lines().front().text;
    const int32_t value = store.getInt("Counter");
    ASSERT_GE(value, lastAck);
    ASSERT_LE(value, lastAck + 1);
    // Opening under the lock cleared the temp file of a write the kill cut short.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      ASSERT_TRUE(name == "settings.json" || name == "settings.json.lock") << name;
    }
    fileValue = value;
  }
  // Most kills must land after some saves, or the test showed nothing about them.
  EXPECT_GE(roundsWithSaves, rounds / 2);
  RecordProperty("finalCounter", fileValue);
}

}  // namespace
}  // namespace quench

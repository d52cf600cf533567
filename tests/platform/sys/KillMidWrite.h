#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace mirevo::testing {

// Whether a forked child may start threads: ThreadSanitizer stops a child
// that does, and a store writes on a thread of its own.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kForkedChildStartsThreads = false;
#else
inline constexpr bool kForkedChildStartsThreads = true;
#endif

// Kills a writer process at a different moment in each round while it
// rewrites a store generation after generation. `writeForever(from)` runs in
// the child and writes generations from `from` on; `generationOnDisk()`
// reads the newest whole generation in the file (checking it is whole).
// Each round must find a newer generation than the round before.
inline void killWriterMidWrite(const std::function<void(long long from)>& writeForever,
                               const std::function<long long()>& generationOnDisk, int rounds = 8) {
  long long newest = generationOnDisk();
  for (int round = 0; round < rounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      writeForever(newest + 1);
      ::_exit(0);
    }
    // Let the writer get going, then kill it at a different moment each round.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (generationOnDisk() == newest && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const long long generation = generationOnDisk();
    EXPECT_GT(generation, newest) << "round " << round << ": the writer never finished a write";
    newest = generation;
  }
}

// The names in `folder` other than `keep`: what a killed writer left behind.
inline std::vector<std::string> leftBeside(const std::filesystem::path& folder, const std::string& keep) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
  }
  return names;
}

}  // namespace mirevo::testing

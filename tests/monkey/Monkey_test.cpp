// Seeded walks over every screen against peers that misbehave: a fixed set
// of seeds, and any one seed again from the environment to replay a walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/monkey/MonkeyWalk.h"

namespace mirevo::testing {
namespace {

size_t stepsFromEnvironment() {
  const char* steps = std::getenv("MIREVO_MONKEY_STEPS");
  return steps ? static_cast<size_t>(std::strtoull(steps, nullptr, 10)) : 150;
}

// Sanitizer builds run several times slower: only a task that takes far
// longer than any screen work should fails there. The long run of the release
// build sets its own bound.
std::chrono::milliseconds longestTaskBound() {
  const char* bound = std::getenv("MIREVO_MONKEY_LONGEST_TASK_MS");
  return std::chrono::milliseconds(bound ? std::strtoll(bound, nullptr, 10) : 400);
}

WalkReport walkAndTell(uint64_t seed, bool printProgress) {
  WalkOptions options;
  options.seed = seed;
  options.steps = stepsFromEnvironment();
  options.longestTaskBound = longestTaskBound();
  options.printProgress = printProgress;
  const auto report = walk(options);
  std::cout << report.summaryLines();
  if (!report.failures.empty() || printProgress) std::cout << report.describe(options.steps);
  std::cout.flush();
  return report;
}

// Each walks a different way in: signed in early or not, spoiling no reply
// or a quarter of them, starting on a tab or on a screen only the console
// opens. Seed 11 once left the product page under its failure message. The
// set is fixed before any run, never chosen by what the seeds find.
constexpr uint64_t kFixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

class MonkeySeed : public ::testing::TestWithParam<uint64_t> {};

TEST_P(MonkeySeed, WalkKeepsEveryInvariant) {
  const auto report = walkAndTell(GetParam(), false);
  EXPECT_TRUE(report.sound()) << report.describe(stepsFromEnvironment());
}

INSTANTIATE_TEST_SUITE_P(MonkeySeeds, MonkeySeed, ::testing::ValuesIn(kFixedSeeds),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// Seeds of the long runs whose walks once met a fault, each walked again to
// its last step. 362602718 tapped the goods grid's add button in a cell that
// a new sort had handed to another goods while the first goods' add was
// still unanswered: a new add, which the walk took for the same one.
// 593895526 and 423590998 changed the cart while a supermarket checkout
// waited under other screens, and its submit ordered the cart's lines at
// other amounts than it showed (¥ 21.50 shown, 18.60 ordered; ¥ 145.30
// shown, 45.50 ordered). 476419806 and 871711351 left the home's header on
// "送至：" while an address was current, once the home had settled its place
// again: the address made current was never the last-used one. 113738508 placed a takeaway order for
// "王五长长长" while its checkout showed the receiver "王五长长长长".
constexpr uint64_t kSeedsThatFoundFaults[] = {362602718, 593895526, 423590998, 476419806, 871711351, 113738508};

INSTANTIATE_TEST_SUITE_P(FoundFaults, MonkeySeed, ::testing::ValuesIn(kSeedsThatFoundFaults),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// MIREVO_MONKEY_SEED=<n> replays walk <n>, printing each action as it starts.
TEST(MonkeyWalk, SeedFromEnvironment) {
  const char* seed = std::getenv("MIREVO_MONKEY_SEED");
  if (!seed) GTEST_SKIP() << "set MIREVO_MONKEY_SEED to walk one seed";
  const auto report = walkAndTell(std::strtoull(seed, nullptr, 10), true);
  EXPECT_TRUE(report.sound());
}

}  // namespace
}  // namespace mirevo::testing

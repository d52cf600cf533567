#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mirevo::testing {

struct WalkOptions {
  uint64_t seed = 1;
  size_t steps = 150;
  // Every so many steps (and at the end) the walk lets every held reply go,
  // passes the time-outs and checks what holds only then: fixed before the
  // walk, so every seed is looked at the same way. 0: at the end only.
  size_t quietEvery = 25;
  // A run-loop task longer than this fails the walk.
  std::chrono::milliseconds longestTaskBound{250};
  // Print each action as it starts, so a crash still shows the way there.
  bool printProgress = false;
};

struct WalkFailure {
  size_t step = 0;
  std::string what;
  // The known fault it is, when it is one.
  std::optional<std::string> known;
};

// What one walk did and found.
struct WalkReport {
  uint64_t seed = 0;
  double faultRate = 0;
  std::vector<std::string> actions;
  std::set<std::string> screens;
  std::vector<WalkFailure> failures;
  double longestTaskMs = 0;
  size_t longestTaskStep = 0;
  std::string longestTaskAction;
  // Replies spoiled, by kind, and each with its step and operation.
  std::map<std::string, size_t> faults;
  // What the walk did of note, counted: taps on an order screen's submit
  // ("submit <screen>"), orders placed from it ("placed <screen>"), steps
  // taken with the home's address chooser up, and address requests sent
  // ("sent <operation>"), so a long run can tell how often walks get there.
  std::map<std::string, size_t> did;
  std::vector<std::string> spoiledRequests;
  // The screen as text when the first failure was seen.
  std::string screenAtFailure;

  // No failure but known ones.
  bool sound() const;
  // The seed, the failures and the numbered actions: what a person needs to
  // replay and read the walk.
  std::string describe(size_t steps) const;
  // One line a machine reads per fact, for the long run's summary.
  std::string summaryLines() const;
};

// One seeded walk of the application against misbehaving loopback peers on
// the virtual clock, checking after every step what must always hold. The
// same seed walks the same way again.
WalkReport walk(const WalkOptions& options);

}  // namespace mirevo::testing

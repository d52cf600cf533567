#pragma once

// Compares two ways of doing the same work in one process: rounds alternate
// between them (which one goes first alternates too), each round times a
// fixed number of runs of each, and the ratio reported is the median of the
// rounds' ratios, so a burst of load on a shared machine moves one round,
// not the figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace mirevo::bench {

struct Comparison {
  std::string name;      // "gateway-road"
  std::string what;      // "client"
  std::string baseline;  // "plain libcurl+nlohmann"
  std::function<void()> subject;
  std::function<void()> reference;
  // Untimed set-up before each run and clean-up after it (empty: none).
  std::function<void()> beforeSubject = {};
  std::function<void()> afterSubject = {};
  std::function<void()> beforeReference = {};
  std::function<void()> afterReference = {};
  int rounds = 15;
  int runsPerRound = 20;
  int warmUpRuns = 5;
  // true: the figure is reference time over subject time (a rate ratio, the
  // larger the better); false: subject time over reference time.
  bool referenceOverSubject = false;
};

struct Outcome {
  double ratio = 0;
  double subjectSeconds = 0;    // median time of one subject run
  double referenceSeconds = 0;  // median time of one reference run
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double secondsPerRun(const std::function<void()>& work, int runs, const std::function<void()>& before,
                            const std::function<void()>& after) {
  if (!before && !after) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
  }
  double total = 0;
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    const auto start = std::chrono::steady_clock::now();
    work();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (after) after();
  }
  return total / runs;
}

inline Outcome measure(const Comparison& c) {
  const auto subjectRuns = [&c](int runs) { return secondsPerRun(c.subject, runs, c.beforeSubject, c.afterSubject); };
  const auto referenceRuns = [&c](int runs) {
    return secondsPerRun(c.reference, runs, c.beforeReference, c.afterReference);
  };
  for (int i = 0; i < c.warmUpRuns; ++i) {
    subjectRuns(1);
    referenceRuns(1);
  }
  std::vector<double> ratios;
  std::vector<double> subjectTimes;
  std::vector<double> referenceTimes;
  for (int round = 0; round < c.rounds; ++round) {
    double subject = 0;
    double reference = 0;
    if (round % 2 == 0) {
      subject = subjectRuns(c.runsPerRound);
      reference = referenceRuns(c.runsPerRound);
    } else {
      reference = referenceRuns(c.runsPerRound);
      subject = subjectRuns(c.runsPerRound);
    }
    subjectTimes.push_back(subject);
    referenceTimes.push_back(reference);
    ratios.push_back(c.referenceOverSubject ? reference / subject : subject / reference);
  }
  return {median(ratios), median(subjectTimes), median(referenceTimes)};
}

// Measures and prints "ratio <name> <value> (<what> over <baseline>)", with
// the two median times on a line of their own before it.
inline Outcome report(const Comparison& c) {
  const Outcome outcome = measure(c);
  std::printf("%s: %s %.1f us, %s %.1f us per run\n", c.name.c_str(), c.what.c_str(),
              outcome.subjectSeconds * 1e6, c.baseline.c_str(), outcome.referenceSeconds * 1e6);
  if (c.referenceOverSubject) {
    std::printf("ratio %s %.2f (%s over %s)\n", c.name.c_str(), outcome.ratio, c.baseline.c_str(), c.what.c_str());
  } else {
    std::printf("ratio %s %.2f (%s over %s)\n", c.name.c_str(), outcome.ratio, c.what.c_str(), c.baseline.c_str());
  }
  std::fflush(stdout);
  return outcome;
}

}  // namespace mirevo::bench

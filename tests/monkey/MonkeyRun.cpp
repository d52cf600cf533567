// The long run of the seeded random tester (`make monkey SECONDS=600`): walks
// fresh seeds, each in a process of its own so a crash or a sanitizer report
// ends one walk only, until the time is up, then sums up: actions per second,
// the screens reached out of all the application has, and the faults found
// with the way to replay each.
//
//   monkey_run <seconds> [--jobs N] [--steps N] [--longest-task-ms N] [--logs DIR]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/monkey/ScreenCatalogue.h"

// Read so each child starts from this process's environment.
extern char** environ;

namespace {

struct Settings {
  double seconds = 60;
  int jobs = 2;
  // Steps per walk, passed to each child and repeated in every replay line.
  size_t steps = 150;
  // Bound in milliseconds on one run-loop task, passed to each child as
  // MIREVO_MONKEY_LONGEST_TASK_MS.
  long longestTaskMs = 16;
  // Each walk with a new fault writes its whole output here as seed-<seed>.log.
  std::filesystem::path logs = "build/monkey";
};

// A new fault: the seed that replays it, its fault line, and the log of that walk.
struct Found {
  uint64_t seed;
  std::string what;
  std::filesystem::path log;
};

// What the walks so far add up to.
struct Tally {
  // Every worker thread records into the one tally, so every field below is changed only under
  // this lock.
  std::mutex mutex;
  size_t walks = 0;
  size_t actions = 0;
  // The largest longest-task figure any walk reported, and the seed that reported it.
  double longestTaskMs = 0;
  uint64_t longestTaskSeed = 0;
  // Walks that reached each screen.
  std::map<std::string, size_t> screens;
  // What the walks did of note: walks that did it, and how often in all.
  std::map<std::string, std::pair<size_t, size_t>> did;
  std::vector<Found> faults;
  // Walks that met each known fault, keyed by the name before " |" in its summary line.
  std::map<std::string, size_t> known;
  // Spoiled replies by kind, summed over all walks.
  std::map<std::string, size_t> spoiled;
  // Walks whose long task did not come back when walked again.
  size_t timingNoise = 0;
};

// Runs one walk in a child process; its output, standard error included.
std::pair<std::string, int> runWalk(uint64_t seed, const Settings& settings) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    // Every inherited MIREVO_MONKEY_ variable is dropped, so one left in the caller's shell cannot
    // override the seed, steps or bound set below; 14 is the length of that prefix.
    if (std::strncmp(*entry, "MIREVO_MONKEY_", 14) != 0) env.emplace_back(*entry);
  }
  env.push_back("MIREVO_MONKEY_SEED=" + std::to_string(seed));
  env.push_back("MIREVO_MONKEY_STEPS=" + std::to_string(settings.steps));
  env.push_back("MIREVO_MONKEY_LONGEST_TASK_MS=" + std::to_string(settings.longestTaskMs));
  std::vector<char*> envp;
  // These pointers borrow from `env`, which must outlive the spawn.
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = MIREVO_MONKEY_TESTS;
  std::string filter = "--gtest_filter=MonkeyWalk.SeedFromEnvironment";
  char* argv[] = {program.data(), filter.data(), nullptr};

  int pipes[2];
  if (pipe(pipes) != 0) return {"monkey_run: no pipe", -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error share one pipe, so summary lines and sanitizer reports
  // arrive in one output; the child closes the read end it inherits.
  posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipes[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipes[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The write end is closed here before reading; otherwise read would never reach end of file once
  // the child exits, and the loop below would not end.
  close(pipes[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  }
  close(pipes[0]);
  int status = 0;
  // With no child started there is nothing to wait for; the message becomes the walk's output.
  if (spawned != 0) return {"monkey_run: cannot start " + program, -1};
  waitpid(child, &status, 0);
  return {output, status};
}

constexpr std::string_view kLongTask = "the longest run-loop task took ";

// "(step N)" of a long-task fault.
std::string stepOf(const std::string& fault) {
  // For "took 30.2 ms (step 7), above" this gives "(step 7", without the closing parenthesis; both
  // sides of a comparison are cut the same way.
  const auto at = fault.find("(step ");
  return at == std::string::npos ? std::string() : fault.substr(at, fault.find(')', at) - at);
}

std::vector<std::string> faultLinesOf(const std::string& output) {
  std::vector<std::string> faults;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // 21 is the length of "monkey-summary fault ".
    if (line.starts_with("monkey-summary fault ")) faults.push_back(line.substr(21));
  }
  return faults;
}

// On a busy machine a task can be held up by others' work: a walk that
// failed only on its longest task is walked again, and the fault stands
// only when the same step is too long again.
bool longTaskRepeats(uint64_t seed, const std::vector<std::string>& faults, const Settings& settings) {
  // The same seed walked once more; only its fault lines matter, not its status.
  const auto [output, status] = runWalk(seed, settings);
  (void)status;
  for (const auto& again : faultLinesOf(output)) {
    // The fault stands when any long-task line of the new walk names the same step as the first
    // fault of the first walk; a long task at another step does not.
    if (again.starts_with(kLongTask) && stepOf(again) == stepOf(faults.front())) return true;
  }
  return false;
}

// Parses one walk into local figures, decides whether it crashed or only met timing noise, saves
// the log of a real fault, and only then takes the tally's lock, so the rerun and the file write
// happen outside it.
void record(uint64_t seed, const std::string& output, int status, const Settings& settings, Tally& tally) {
  std::istringstream lines(output);
  std::vector<std::string> faults;
  std::vector<std::string> known;
  std::set<std::string> screens;
  std::map<std::string, size_t> spoiled;
  std::map<std::string, size_t> did;
  size_t actions = 0;
  double longest = 0;
  bool summarised = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("monkey-summary ")) continue;
    summarised = true;
    // 15 is the length of "monkey-summary "; the key is the first word, and the rest of the line
    // loses one leading space.
    std::istringstream words(line.substr(15));
    std::string key;
    words >> key;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (key == "actions") actions = std::stoul(rest);
    if (key == "longest-task-ms") longest = std::stod(rest);
    if (key == "screen") screens.insert(rest);
    if (key == "fault") faults.push_back(rest);
    // "known X | boom" keeps only "X".
    if (key == "known") known.push_back(rest.substr(0, rest.find(" |")));
    // These lines read "<count> <kind>": "did 3 placed Home" adds 3 to "placed Home", and the
    // space before the kind is dropped.
    if (key == "spoiled" || key == "did") {
      std::istringstream count(rest);
      size_t n = 0;
      std::string kind;
      count >> n;
      std::getline(count, kind);
      (key == "did" ? did : spoiled)[kind.empty() ? kind : kind.substr(1)] += n;
    }
  }
  // A walk crashed when it did not exit normally, or when it exited with an error before printing
  // any summary line; a nonzero exit after a summary already reported its faults as fault lines.
  const bool crashed = !WIFEXITED(status) || (!summarised && WEXITSTATUS(status) != 0);
  if (crashed) {
    faults.push_back(WIFSIGNALED(status) ? "the walk died of signal " + std::to_string(WTERMSIG(status))
                                         : "the walk ended without its summary (a sanitizer report or a failed start)");
  }
  bool noise = false;
  // Only a walk whose every fault is a long task is walked again; a crash line never starts with
  // kLongTask, so a crashed walk is never retried. If the step does not repeat, the faults are
  // dropped and the walk counts as noise.
  if (!faults.empty() && std::all_of(faults.begin(), faults.end(), [](const auto& f) { return f.starts_with(kLongTask); }) &&
      !longTaskRepeats(seed, faults, settings)) {
    faults.clear();
    noise = true;
  }
  std::filesystem::path log;
  // Only walks left with a new fault keep a log.
  if (!faults.empty()) {
    std::filesystem::create_directories(settings.logs);
    log = settings.logs / ("seed-" + std::to_string(seed) + ".log");
    std::ofstream(log) << output;
  }

  std::lock_guard lock(tally.mutex);
  ++tally.walks;
  tally.timingNoise += noise;
  tally.actions += actions;
  // Strictly greater, so on a tie the first walk recorded keeps the seed.
  if (longest > tally.longestTaskMs) {
    tally.longestTaskMs = longest;
    tally.longestTaskSeed = seed;
  }
  // `screens` is a set, so each walk counts once per screen however often it named it.
  for (const auto& screen : screens) ++tally.screens[screen];
  for (const auto& [what, n] : did) {
    // `first` counts walks that did it, `second` adds up the times.
    ++tally.did[what].first;
    tally.did[what].second += n;
  }
  for (const auto& name : known) ++tally.known[name];
  for (const auto& [kind, n] : spoiled) tally.spoiled[kind] += n;
  for (const auto& what : faults) tally.faults.push_back({seed, what, log});
  // The walk number is the tally count after this walk, so numbers follow the order walks finish
  // in.
  std::cout << "monkey: walk " << tally.walks << " seed " << seed << ": " << actions << " actions, "
            << (faults.empty() ? (known.empty() ? (noise ? "sound (a long task that did not come back)" : "sound")
                                                : "known fault " + known.front())
                               : "FAULT: " + faults.front())
            << std::endl;
}

// The first argument is the seconds; the rest are read in pairs, so an unknown option, or a last
// option with no value, is skipped. Text that is not a number reads as 0.
Settings parse(int argc, char** argv) {
  Settings settings;
  if (argc > 1) settings.seconds = std::atof(argv[1]);
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    // A count of 0 or an unreadable one still gives one worker.
    if (option == "--jobs") settings.jobs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--steps") settings.steps = std::strtoul(argv[i + 1], nullptr, 10);
    if (option == "--longest-task-ms") settings.longestTaskMs = std::atol(argv[i + 1]);
    if (option == "--logs") settings.logs = argv[i + 1];
  }
  return settings;
}

// `seconds` is the measured time, which runs past settings.seconds by the walks still under way at
// the deadline; a zero time gives 0 actions per second.
void summarise(const Tally& tally, const Settings& settings, double seconds) {
  const auto all = mirevo::testing::allScreenClasses();
  std::cout << "\nmonkey: " << tally.walks << " walks of up to " << settings.steps << " steps in " << seconds << " s: "
            << tally.actions << " actions, " << (seconds > 0 ? static_cast<double>(tally.actions) / seconds : 0)
            << " actions per second\n";
  std::cout << "monkey: longest run-loop task " << tally.longestTaskMs << " ms (seed " << tally.longestTaskSeed
            << "); " << tally.timingNoise << " walks had a task above " << settings.longestTaskMs
            << " ms that did not come back when walked again\n";
  std::cout << "monkey: replies spoiled:";
  for (const auto& [kind, n] : tally.spoiled) std::cout << ' ' << kind << " " << n << ';';
  // Only screens in the catalogue are counted and listed; any other screen a walk reported appears
  // nowhere below.
  const auto reached = std::count_if(all.begin(), all.end(), [&](const auto& screen) { return tally.screens.contains(screen); });
  std::cout << "\nmonkey: screens reached: " << reached << " of " << all.size() << " (walks that reached each)\n";
  for (const auto& screen : all) {
    const auto walks = tally.screens.find(screen);
    if (walks == tally.screens.end()) {
      std::cout << "  not reached  " << screen << '\n';
    } else {
      std::cout << "  reached      " << screen << " (" << walks->second << ")\n";
    }
  }
  std::cout << "monkey: what walks did (walks that did it, times in all):\n";
  for (const auto& [what, counts] : tally.did) {
    std::cout << "  " << what << ": " << counts.first << " walks, " << counts.second << " times\n";
  }
  std::cout << "monkey: known faults met:";
  if (tally.known.empty()) std::cout << " none";
  for (const auto& [name, n] : tally.known) std::cout << "\n  " << n << " × " << name;
  std::cout << "\nmonkey: new faults found: " << tally.faults.size() << '\n';
  for (const auto& found : tally.faults) {
    // The replay line carries this run's steps, so the walk runs again as it did.
    std::cout << "  seed " << found.seed << ": " << found.what << "\n    log " << found.log.string()
              << "\n    replay: MIREVO_MONKEY_SEED=" << found.seed << " MIREVO_MONKEY_STEPS=" << settings.steps << ' '
              << MIREVO_MONKEY_TESTS << " --gtest_filter=MonkeyWalk.SeedFromEnvironment\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = parse(argc, argv);
  Tally tally;
  std::random_device entropy;
  std::mutex seedMutex;
  // Two 32-bit draws from the device make one 64-bit seed, so each run walks seeds of its own.
  std::mt19937_64 seeds((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(settings.seconds);
  std::vector<std::thread> workers;
  for (int job = 0; job < settings.jobs; ++job) {
    workers.emplace_back([&] {
      // A worker starts a walk only while time is left, so the run ends when the last walk begun
      // before the deadline is done.
      while (std::chrono::steady_clock::now() < end) {
        uint64_t seed = 0;
        {
          std::lock_guard lock(seedMutex);
          // The generator is shared by all workers, hence the lock; seeds are kept below
          // 1000000000.
          seed = seeds() % 1000000000ULL;
        }
        const auto [output, status] = runWalk(seed, settings);
        record(seed, output, status, settings, tally);
      }
    });
  }
  for (auto& worker : workers) worker.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  summarise(tally, settings, seconds);
  // Any new fault exits with 1; known faults and timing noise alone still exit with 0.
  return tally.faults.empty() ? 0 : 1;
}

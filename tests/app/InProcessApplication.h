// The terminal application started in the test's own process, as `make run`
// starts it, on the virtual clock against fresh sample peers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/LaunchViewController.h"
#include "ConsolePrinter.h"
#include "Prompt.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/DeviceDay.h"

namespace mirevo::testing {

// A line typed and what the terminal showed for it, up to the next prompt.
struct Step {
  std::string line;
  std::string shown;
  bool operator==(const Step&) const = default;
};

inline void PrintTo(const Step& step, std::ostream* out) { *out << step.line << " → " << step.shown; }

// The lines typed and what each showed, as the terminal showed them.
inline std::string transcriptOf(const std::vector<Step>& steps) {
  std::string text;
  for (const auto& step : steps) text += "> " + step.line + "\n" + step.shown + "\n";
  return text;
}

// An answer that says the line did not do what it asks.
inline bool isErrorAnswer(const std::string& shown) {
  std::istringstream lines(shown);
  std::string line;
  while (std::getline(lines, line)) {
    while (line.starts_with("> ")) line.erase(0, 2);
    if (line.starts_with("error")) return true;
  }
  return false;
}

// How the application starts.
struct Start {
  // The tutorial was seen on an earlier run; otherwise this is a first start,
  // as on an empty data folder, and the tutorial shows.
  bool tutorialSeen = true;
  // The device's time of day at the start, in minutes after midnight in its
  // zone; none keeps the calendar time of the test's start.
  std::optional<int> minuteOfDay;
};

// The application on a data folder of its own against fresh sample peers,
// or against peers that outlive it (a restart over the same folder, the
// servers running on), with the prompt printing as into a pipe.
class InProcessApplication {
 public:
  explicit InProcessApplication(const std::filesystem::path& data, Start start = {})
      : ownPeers_(std::in_place), peers_(*ownPeers_) {
    launch(data, start);
  }
  InProcessApplication(const std::filesystem::path& data, SamplePeers& peers, Start start = {}) : peers_(peers) {
    launch(data, start);
  }
  // The next run starts on a clean platform, as a new process would.
  ~InProcessApplication() {
    ui::Application::sharedApplication().simulateTerminate();
    prompt_.reset();
    delegate_.reset();
    sys::resetSingletonsForTesting();
    sys::RunLoop::main().resetForTesting();
  }
  InProcessApplication(const InProcessApplication&) = delete;
  InProcessApplication& operator=(const InProcessApplication&) = delete;

  // What the terminal showed for the line; the peers' ports, which each run
  // picks anew, written as "<port>".
  Step run(const std::string& line) {
    const size_t before = out_.str().size();
    prompt_->run(line);
    static const std::regex port("127\\.0\\.0\\.1:[0-9]+");
    return {line, std::regex_replace(out_.str().substr(before), port, "127.0.0.1:<port>")};
  }

  const ui::Driver& driver() const { return driver_; }
  // The peers, for a test that scripts one of them.
  SamplePeers& peers() { return peers_; }

  // The log's lines so far.
  std::string log() const { return log_.str(); }

 private:
  void launch(const std::filesystem::path& data, Start start) {
    std::filesystem::create_directories(data);
    sys::Settings::overrideForTesting("DATA_DIR", data.string());
    useSettings(peers_.applicationSettings());
    sys::Settings::overrideForTesting("SPLASH_DELAY", "0");
    if (start.tutorialSeen) {
      (void)sys::AppPaths::writeFileAtomically(LaunchViewController::tutorialMarkerPath(), "");
    }
    // Before the launch nothing waits on the clock, so the day moves on at once.
    if (start.minuteOfDay) moveClockToNextMinuteOfDay(*start.minuteOfDay);
    delegate_ = std::make_shared<AppDelegate>();
    auto& application = ui::Application::sharedApplication();
    application.delegate = delegate_;
    application.simulateLaunch();
    // Only a failure waits as long as the limit: a slow machine never shows
    // "still waiting" where a fast one does not.
    prompt_ = std::make_unique<console::Prompt>(driver_, printer_, ui::Driver::kGenerousLimit);
    prompt_->start();
  }

  std::optional<SamplePeers> ownPeers_;
  SamplePeers& peers_;
  std::ostringstream out_;
  std::ostringstream log_;
  std::shared_ptr<console::ConsolePrinter> printer_ =
      std::make_shared<console::ConsolePrinter>(out_, log_, false);
  ui::Driver driver_;
  std::shared_ptr<AppDelegate> delegate_;
  std::unique_ptr<console::Prompt> prompt_;
};

// Runs the lines; each must answer without an error, and none may still be
// waiting when the prompt comes back.
inline void walkRoad(InProcessApplication& application, const std::vector<std::string>& lines,
                     std::vector<Step>& steps) {
  for (const auto& line : lines) {
    steps.push_back(application.run(line));
    ASSERT_FALSE(isErrorAnswer(steps.back().shown)) << transcriptOf(steps);
    ASSERT_EQ(steps.back().shown.find("still waiting"), std::string::npos) << transcriptOf(steps);
  }
}

}  // namespace mirevo::testing

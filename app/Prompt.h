// The terminal's prompt: a command line at a time, each carried out and then
// left to come to rest before the next one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ApplicationCommands.h"
#include "ConsolePrinter.h"
#include "platform/ui/Driver.h"

namespace mirevo::console {

// Carries out the lines typed at the prompt: the application's own commands
// and the screen's (`ui::DriverConsole`). After each line it waits for the
// application to come to rest (`ui::Rest`: requests, queue work, animations,
// transitions, scrolling, passing messages), so a piped script runs as the
// same lines typed slowly; past `restLimit` seconds of real time it prints
// what still runs ("still waiting: 1 request (order/listn)") and goes on.
// While it lives, touches taken, passing messages and alerts, sign-ins and
// the log's lines go to the printer as they happen; what shows by itself
// while a line's command runs follows that line's answer, so a transcript
// does not depend on whether a reply came within the touch or just after it.
// Main thread only.
class Prompt {
 public:
  static constexpr double kRestLimit = 10;

  Prompt(ui::Driver& driver, std::shared_ptr<ConsolePrinter> printer,
         double restLimit = kRestLimit);
  ~Prompt();
  Prompt(const Prompt&) = delete;
  Prompt& operator=(const Prompt&) = delete;

  // Once the application has started: waits for rest, prints the screen and
  // shows the prompt.
  void start();
  // Carries out `line`, prints its reply, waits for rest and shows the
  // prompt again. False for `quit`, after which nothing more is printed.
  bool run(const std::string& line);

 private:
  // Waits for rest; past the limit, says what still runs.
  void waitForRest();
  // A passing message or an alert showing: held while a command runs.
  void announce(const std::string& line);

  ui::Driver& driver_;
  std::shared_ptr<ConsolePrinter> printer_;
  ApplicationCommands commands_;
  double restLimit_;
  bool commandRuns_ = false;
  std::vector<std::string> heldAnnouncements_;
};

}  // namespace mirevo::console

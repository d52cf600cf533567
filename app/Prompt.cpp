/*
 * Carries out one console line, trying the application's commands first and the screen's after
 * them, and routes what happens by itself to the printer. The constructor hooks the driver's touch
 * reporter, the announcement listener and the log sink; the destructor unhooks all three, so no
 * callback reaches a destroyed Prompt. While a command runs, announcements are held and printed
 * after its reply, then the prompt waits for rest before showing again.
 */
#include "Prompt.h"

#include <utility>

#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/Rest.h"

namespace mirevo::console {
namespace {

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // For "  tap OK \r" this gives "tap OK"; a line of only blanks gives an empty string.
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

Prompt::Prompt(ui::Driver& driver, std::shared_ptr<ConsolePrinter> printer, double restLimit)
    : driver_(driver),
      printer_(std::move(printer)),
      commands_(driver, printer_),
      restLimit_(restLimit) {
  const std::weak_ptr<ConsolePrinter> weak = printer_;
  const auto report = [weak](const std::string& line) {
    if (const auto printer = weak.lock()) printer->report(line);
  };
  driver_.setTouchReporter(report);
  // The listener captures this, which is why the destructor clears it before the Prompt goes.
  ui::Announcements::shared().setListener([this](const std::string& line) { announce(line); });
  sys::Log::setSink([weak](sys::Log::Level, const std::string& line) {
    if (const auto printer = weak.lock()) printer->log(line);
  });
}

Prompt::~Prompt() {
  sys::Log::setSink(nullptr);
  ui::Announcements::shared().setListener(nullptr);
  driver_.setTouchReporter(nullptr);
}

void Prompt::start() {
  waitForRest();
  printer_->reply(driver_.dump());
  printer_->showPrompt();
}

bool Prompt::run(const std::string& input) {
  printer_->lineStarts();
  const std::string line = trimmed(input);
  // The name runs to the first space or tab: "store  2001 " gives the name "store" and, trimmed,
  // the arguments "2001".
  const std::string name = line.substr(0, line.find_first_of(" \t"));
  const std::string arguments = trimmed(line.substr(name.size()));
  // `quit` with arguments goes on and is answered with an error instead of stopping.
  if (name == "quit" && arguments.empty()) return false;
  commandRuns_ = true;
  std::string answer;
  if (name == "quit" || name == "help") {
    answer = arguments.empty() ? ui::DriverConsole::help(ApplicationCommands::list()) : "error: " + name;
  } else if (auto own = commands_.run(name, arguments)) {
    answer = *own;
  } else {
    answer = ui::DriverConsole(driver_).run(line);
  }
  commandRuns_ = false;
  printer_->reply(answer);
  // exchange empties the held list before reporting, so nothing held stays for the next line.
  for (const auto& held : std::exchange(heldAnnouncements_, {})) printer_->report(held);
  waitForRest();
  printer_->showPrompt();
  return true;
}

void Prompt::announce(const std::string& line) {
  if (commandRuns_) {
    heldAnnouncements_.push_back(line);
  } else {
    printer_->report(line);
  }
}

void Prompt::waitForRest() {
  // A stop request ends the wait quietly, with no "still waiting" line after it.
  if (ui::Rest::waitForRest(sys::Seconds(restLimit_)) || sys::RunLoop::main().isStopRequested())
    return;
  std::string running;
  for (const auto& line : ui::Rest::whatRuns()) running += (running.empty() ? "" : "; ") + line;
  // Rest may come in the moment the limit passes.
  if (!running.empty()) printer_->reply("still waiting: " + running);
}

}  // namespace mirevo::console

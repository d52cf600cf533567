#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"

namespace mirevo::ui {

// A command of the prompt: its name, its usage line and what it does.
struct ConsoleCommand {
  std::string name;
  std::string usage;
  std::string does;
};

// The commands of the terminal driver, one a line; `help` lists each with
// what it does (`commands()`). Each answers with text: the dump, "ok", or
// what went wrong ("error: ..."). A command missing an argument, or given
// one it cannot use (a number out of its range included), answers with its
// usage line. Blanks around a command do not count. A touch tells the
// driver's touch reporter which view took it, and a command that touches
// returns once the scrolling it set going has come to rest.
class DriverConsole {
 public:
  explicit DriverConsole(Driver& driver) : driver_(driver) {}
  std::string run(const std::string& line);

  // Every command once, in the order `help` lists them.
  static std::vector<ConsoleCommand> commands();
  // The usage line of every command, each once, as `help` lists them.
  static std::vector<std::string> usages();
  // `help`'s answer: these commands and then `more`, one a line with what
  // each does, and how to correct a field.
  static std::string help(const std::vector<ConsoleCommand>& more = {});
  // The view a command's target names ("text [n]", "#tag", "@name",
  // "%picture [n]"), as `tap` finds it; null when it names none.
  static std::shared_ptr<View> named(const Driver& driver, const std::string& target);
  // The answer of a command that would act behind an alert, while one is in
  // front (a finger cannot reach behind it either).
  static std::optional<std::string> refusedBehindAlert(const Driver& driver);
  // The longest `advance`: the application waits in real time, so an hour;
  // a test's virtual clock takes up to 30 days.
  static double longestAdvance();

 private:
  Driver& driver_;
};

}  // namespace mirevo::ui

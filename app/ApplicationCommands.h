// The prompt's commands that belong to the application rather than to the
// screen: the peers, the overlays and the screens nothing else opens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConsolePrinter.h"
#include "platform/ui/Driver.h"
#include "platform/ui/DriverConsole.h"

namespace mirevo::console {

// Each answers with text as the screen's commands do: "ok", what it shows,
// or what went wrong ("error: ..."); given an argument it cannot use, it
// answers with its usage line. Those that move the navigation are refused
// behind an alert, as a finger is. A sign-in through an overlay they show is
// reported on the printer when it happens.
class ApplicationCommands {
 public:
  ApplicationCommands(ui::Driver& driver, std::weak_ptr<ConsolePrinter> printer);

  // Every command once, as `help` lists them after the screen's.
  static std::vector<ui::ConsoleCommand> list();
  // The reply of the command named `name`; none when it is not one of these.
  std::optional<std::string> run(const std::string& name, const std::string& arguments);

  // Every peer address the environment points somewhere, then the built-in
  // addresses, hosts, application ids and delays the application knows of.
  static std::string peers();

 private:
  std::string showLogin();
  std::string showBind();

  ui::Driver& driver_;
  std::weak_ptr<ConsolePrinter> printer_;
};

}  // namespace mirevo::console

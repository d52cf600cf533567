#include "ApplicationCommands.h"

#include <unistd.h>

#include <functional>
#include <set>
#include <sstream>
#include <string_view>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/QzLoginView.h"
#include "OpenableScreens.h"
#include "platform/sys/Settings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace mirevo::console {
namespace {

using Printer = std::weak_ptr<ConsolePrinter>;

// The navigation stack of the shown tab, once the tab bar is up.
std::shared_ptr<ui::NavigationController> shownStack() {
  const auto app = AppDelegate::shared();
  const auto tabs = app ? app->tabbarController : nullptr;
  return tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController())
              : nullptr;
}

// Opens the in-app web page on the shown tab, as its openers do: "cashier"
// (the web cashier), "agreement" (the user agreement) or a plain page.
std::optional<std::string> openWebPage(const std::string& arguments) {
  std::istringstream in(arguments);
  std::string url, use, more;
  in >> url >> use >> more;
  if (url.empty() || !more.empty() || !(use.empty() || use == "cashier" || use == "agreement"))
    return std::nullopt;
  const auto stack = shownStack();
  if (!stack) return "error: web: no tab is shown yet";
  auto page = std::make_shared<WebViewController>();
  page->url = url;
  page->isJsTransfer = !use.empty();
  page->isCheckWeb = use == "cashier";
  page->hidesBottomBarWhenPushed = !use.empty();
  if (!use.empty()) page->setTitle(use == "cashier" ? "收银台" : "用户协议");
  stack->pushViewController(page, true);
  return "ok";
}

// A sign-in callback that says on the terminal which flow signed in.
std::function<void()> saying(const Printer& printer, const char* what) {
  return [printer, what] {
    if (const auto shown = printer.lock()) shown->report(what);
  };
}

// The login overlay over the screen on top of the shown tab, as a screen
// that needs a signed-in user shows it. Its third flow hands over the
// bind-phone overlay, as the home screen's login does; the login overlay
// never takes that flow.
std::string showLogin(const Printer& printer) {
  const auto stack = shownStack();
  if (!stack || !stack->topViewController()) return "error: login: no tab is shown yet";
  const auto screen = stack->topViewController();
  LoginView::shareInstance().addSelfToVC(screen, saying(printer, "login: signed in by phone"),
                                         saying(printer, "login: signed in with the maker account"),
                                         [printer, weak = std::weak_ptr(screen)] {
                                           if (const auto shown = weak.lock()) {
                                             QzLoginView::shareInstance().addSelfToVC(
                                                 shown,
                                                 saying(printer, "bind: signed in by binding"));
                                           }
                                         });
  return "ok";
}

// The bind-phone overlay over the screen on top of the shown tab: nothing in
// the application opens it.
std::string showBind(const Printer& printer) {
  const auto stack = shownStack();
  if (!stack || !stack->topViewController()) return "error: bind: no tab is shown yet";
  QzLoginView::shareInstance().addSelfToVC(stack->topViewController(),
                                           saying(printer, "bind: signed in by binding"));
  return "ok";
}

using Reply = std::optional<std::string>;

struct Entry {
  ui::ConsoleCommand command;
  // Takes the line after the name (trimmed); none for an argument it cannot
  // use. Empty for `quit`, which the prompt carries out itself.
  Reply (*run)(const Printer& printer, const std::string& arguments) = nullptr;
  bool takesArguments = false;
  // Moves the navigation, which a finger cannot reach behind an alert.
  bool navigates = false;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> list{
      {.command = {"peers", "peers", "the addresses of the peers the application talks to"},
       .run = [](const Printer&, const std::string&) -> Reply {
         return ApplicationCommands::peers();
       }},
      {.command = {"web", "web <url> [cashier|agreement]", "opens the in-app web page"},
       .run = [](const Printer&, const std::string& arguments) { return openWebPage(arguments); },
       .takesArguments = true,
       .navigates = true},
      {.command = {"login", "login", "shows the login overlay over the shown screen"},
       .run = [](const Printer& printer, const std::string&) -> Reply {
         return showLogin(printer);
       }},
      {.command = {"bind", "bind", "shows the bind-phone overlay over the shown screen"},
       .run = [](const Printer& printer, const std::string&) -> Reply {
         return showBind(printer);
       }},
      {.command = {"about", "about", "opens the About screen"},
       .run = [](const Printer&, const std::string&) -> Reply { return openAbout(shownStack()); },
       .navigates = true},
      {.command = {"mine", "mine", "opens the earlier Mine screen"},
       .run = [](const Printer&, const std::string&) -> Reply {
         return openEarlierMine(shownStack());
       },
       .navigates = true},
      {.command = {"store", "store <storeId>", "opens the supermarket store home"},
       .run = [](const Printer&, const std::string& arguments) -> Reply {
         return openStore(arguments, shownStack());
       },
       .takesArguments = true,
       .navigates = true},
      {.command = {"open", openUsage(), "pushes a screen that nothing in the application opens"},
       .run = [](const Printer&, const std::string& arguments) -> Reply {
         return openScreen(arguments, shownStack());
       },
       .takesArguments = true,
       .navigates = true},
      {.command = {"quit", "quit",
                   "stops the application; so do Ctrl-C, SIGTERM and SIGHUP at any moment (the lines "
                   "not yet run are dropped; it then ends with 130, 143 or 129), and the end of input"}},
  };
  return list;
}

}  // namespace

ApplicationCommands::ApplicationCommands(ui::Driver& driver, std::weak_ptr<ConsolePrinter> printer)
    : driver_(driver), printer_(std::move(printer)) {}

std::vector<ui::ConsoleCommand> ApplicationCommands::list() {
  std::vector<ui::ConsoleCommand> commands;
  for (const auto& entry : entries()) commands.push_back(entry.command);
  return commands;
}

std::optional<std::string> ApplicationCommands::run(const std::string& name,
                                                    const std::string& arguments) {
  for (const auto& entry : entries()) {
    if (entry.command.name != name || !entry.run) continue;
    if (entry.navigates) {
      if (auto refused = ui::DriverConsole::refusedBehindAlert(driver_)) return refused;
    }
    if (!entry.takesArguments && !arguments.empty()) return "error: " + entry.command.usage;
    return entry.run(printer_, arguments).value_or("error: " + entry.command.usage);
  }
  return std::nullopt;
}

std::string ApplicationCommands::peers() {
  std::set<std::string, std::less<>> shown;
  std::string text = "mirevo: peers";
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view line(*entry);
    const auto equals = line.find('=');
    const auto name = line.substr(0, equals);
    if (equals == std::string_view::npos || !name.starts_with("MIREVO_") || !name.ends_with("_URL"))
      continue;
    shown.emplace(name.substr(7));
    text += "\n  " + std::string(name.substr(7)) + " = " + std::string(line.substr(equals + 1));
  }
  for (const auto* setting : sys::Setting::all()) {
    const auto name = setting->name();
    const bool listed = name.ends_with("_URL") || name.ends_with("_HOST") ||
                        name.ends_with("_APP_ID") || name.ends_with("_DELAY") ||
                        name.ends_with("_SERVICE");
    // An empty value is an unset one whose default is built from another
    // setting listed here (the main gateway's address from its host).
    if (const auto value = setting->value(); listed && !value.empty() && !shown.contains(name)) {
      text += "\n  " + std::string(name) + " = " + value;
    }
  }
  return text;
}

}  // namespace mirevo::console

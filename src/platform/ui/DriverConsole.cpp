#include "platform/ui/DriverConsole.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

#include "platform/sys/Fault.h"
#include "platform/sys/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo::ui {
namespace {

std::string rest(std::istringstream& in) {
  std::string s;
  std::getline(in, s);
  const auto start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

std::string answer(bool ok, const Driver& d) { return ok ? "ok" : "error: " + d.lastError(); }

// The bytes that pairs of hexadecimal digits stand for; nothing for an odd
// count or another character.
std::optional<std::string> bytesOfHex(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (!std::isxdigit(static_cast<unsigned char>(hex[i])) || !std::isxdigit(static_cast<unsigned char>(hex[i + 1]))) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The application's own events: going to the background and back, a push
// token, a notification, a fault.
std::optional<std::string> runApplicationEvent(const std::string& command, std::istringstream& in, Driver& driver) {
  auto& application = Application::sharedApplication();
  if (command == "background") {
    application.simulateEnterBackground();
  } else if (command == "active") {
    if (application.applicationState() == ApplicationState::Background) {
      application.simulateEnterForeground();
    } else {
      application.simulateBecomeActive();
    }
  } else if (command == "token") {
    const auto token = bytesOfHex(rest(in));
    if (!token) return "error: token <hex digits, two per byte>";
    if (!application.isRegisteredForRemoteNotifications()) return "error: no registration for remote notifications";
    application.simulateDeviceToken(*token);
  } else if (command == "push") {
    const Json payload = Json::parse(rest(in), nullptr, false);
    if (!payload.is_object()) return "error: push <JSON object>";
    application.simulateRemoteNotification(payload);
  } else if (command == "crash") {
    if (!sys::makeFault(rest(in))) return "error: crash segv|abrt|fpe|bus|ill|pipe|exception";
  } else {
    return std::nullopt;
  }
  driver.settle();
  return "ok";
}

}  // namespace

std::shared_ptr<View> DriverConsole::target(const std::string& wanted) const {
  if (wanted.size() > 1 && wanted[0] == '#') {
    try {
      return driver_.findByTag(std::stoi(wanted.substr(1)));
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  if (wanted.size() > 1 && wanted[0] == '@') return driver_.findByAccessibility(wanted.substr(1));
  return driver_.findByText(wanted);
}

std::string DriverConsole::run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command.empty()) return "";
  if (command == "help") {
    return "commands: dump, tap <text|#tag|@name>, type <#tag|@name> <text>, return, back, tab <index|title>, "
           "alert <button>, row <section> <row>, scroll <dx> <dy>, advance <seconds>, background, active, "
           "token <hex>, push <json>, crash <segv|abrt|fpe|bus|ill|pipe|exception>";
  }
  if (command == "dump") return driver_.dump();
  if (command == "tap") {
    const std::string wanted = rest(in);
    auto v = target(wanted);
    if (!v) return "error: nothing visible matches " + wanted;
    return answer(driver_.tap(v), driver_);
  }
  if (command == "type") {
    std::string wanted;
    in >> wanted;
    const std::string text = rest(in);
    auto v = target(wanted);
    if (!v) return "error: nothing visible matches " + wanted;
    return answer(driver_.type(v, text), driver_);
  }
  if (command == "return") return answer(driver_.pressReturn(), driver_);
  if (command == "back") return answer(driver_.goBack(), driver_);
  if (command == "tab") {
    const std::string which = rest(in);
    if (!which.empty() && std::all_of(which.begin(), which.end(), ::isdigit)) {
      return answer(driver_.switchTab(static_cast<size_t>(std::stoul(which))), driver_);
    }
    return answer(driver_.switchTab(which), driver_);
  }
  if (command == "alert") return answer(driver_.tapAlertButton(rest(in)), driver_);
  if (command == "row") {
    int section = -1, row = -1;
    in >> section >> row;
    if (!in || section < 0 || row < 0) return "error: row <section> <row>";
    auto table = driver_.find<TableView>();
    if (!table) return "error: no table is visible";
    return answer(driver_.selectRow(table, {section, row}), driver_);
  }
  if (command == "scroll") {
    double dx = 0, dy = 0;
    in >> dx >> dy;
    if (!in) return "error: scroll <dx> <dy>";
    const auto scrolls = driver_.findAllOf<ScrollView>();
    if (scrolls.empty()) return "error: no scroll view is visible";
    // The first one a finger can reach: one may lie under another.
    for (const auto& scroll : scrolls) {
      if (driver_.scroll(scroll, {dx, dy})) return "ok";
    }
    return answer(false, driver_);
  }
  if (command == "advance") {
    double seconds = 0;
    in >> seconds;
    if (!in || seconds < 0) return "error: advance <seconds>";
    driver_.advance(seconds);
    return "ok";
  }
  if (auto done = runApplicationEvent(command, in, driver_)) return *done;
  return "error: unknown command " + command + " (try help)";
}

}  // namespace mirevo::ui

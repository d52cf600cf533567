#include "platform/ui/DriverConsole.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/sys/Fault.h"
#include "platform/sys/Json.h"
#include "platform/sys/Location.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/TimeZone.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo::ui {
namespace {

struct Command {
  const char* name;
  const char* usage;
};

// Every command once, in the order `help` lists them.
constexpr Command kCommands[] = {
    {"dump", "dump"},
    {"tap", "tap <text|#tag|@name|%image [n]>"},
    {"type", "type <#tag|@name> <text>"},
    {"return", "return"},
    {"back", "back"},
    {"tab", "tab <index|title>"},
    {"alert", "alert <button>"},
    {"link", "link <text>"},
    {"row", "row <section> <row>"},
    {"item", "item <section> <item>"},
    {"drag", "drag <text|#tag|@name|%image> <dx> <dy>"},
    {"swipe", "swipe <section> <row>"},
    {"pick", "pick <column> <row>"},
    {"date", "date <HH:mm>"},
    {"pan", "pan <dx> <dy>"},
    {"compose", "compose <#tag|@name> <text>"},
    {"keyboard", "keyboard <zh-Hans|en-US|emoji>"},
    {"scroll", "scroll <dx> <dy>"},
    {"advance", "advance <seconds>"},
    {"background", "background"},
    {"active", "active"},
    {"token", "token <hex>"},
    {"push", "push <json>"},
    {"crash", "crash <segv|abrt|fpe|bus|ill|pipe|exception>"},
    {"locate", "locate <position|fail|clear>"},
    {"network", "network wifi|cell|off"},
    {"help", "help"},
};

// More than a month of waiting is a typing error, and far less than the
// clock can count.
constexpr double kMaxAdvanceSeconds = 30 * 24 * 3600;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string rest(std::istringstream& in) {
  std::string s;
  std::getline(in, s);
  return trimmed(s);
}

std::string usageError(std::string_view name) {
  for (const auto& command : kCommands) {
    if (command.name == name) return std::string("error: ") + command.usage;
  }
  return "error: " + std::string(name);
}

// The whole text as a finite number, or nothing.
std::optional<double> number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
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
    if (!token) return usageError(command);
    if (!application.isRegisteredForRemoteNotifications()) return "error: no registration for remote notifications";
    application.simulateDeviceToken(*token);
  } else if (command == "push") {
    const Json payload = Json::parse(rest(in), nullptr, false);
    if (!payload.is_object()) return usageError(command);
    application.simulateRemoteNotification(payload);
  } else if (command == "crash") {
    if (!sys::makeFault(rest(in))) return usageError(command);
  } else {
    return std::nullopt;
  }
  driver.settle();
  return "ok";
}

// The device's conditions: its position and its network. A network set by
// hand stays as set: the watcher of the interfaces stops.
std::optional<std::string> runDeviceCondition(const std::string& command, std::istringstream& in, Driver& driver) {
  const std::string argument = rest(in);
  if (command == "locate") {
    auto& source = sys::LocationSource::shared();
    if (argument == "fail") {
      source.deliverFailure(sys::LocationSource::failure(sys::kLocationErrorLocationUnknown));
    } else if (argument == "clear") {
      source.clear();
    } else {
      const auto comma = argument.find(',');
      if (comma == std::string::npos) return usageError(command);
      const auto latitude = number(trimmed(std::string_view(argument).substr(0, comma)));
      const auto longitude = number(trimmed(std::string_view(argument).substr(comma + 1)));
      if (!latitude || !longitude || !sys::LocationCoordinate2DIsValid({*latitude, *longitude}))
        return usageError(command);
      source.deliverFixAt({*latitude, *longitude});
    }
  } else if (command == "network") {
    auto& network = sys::NetworkConditions::shared();
    sys::NetworkStatus status;
    if (argument == "wifi") {
      status = sys::NetworkStatus::ReachableViaWiFi;
    } else if (argument == "cell") {
      status = sys::NetworkStatus::ReachableViaWWAN;
    } else if (argument == "off") {
      status = sys::NetworkStatus::NotReachable;
    } else {
      return usageError(command);
    }
    network.stopWatchingInterfaces();
    network.set(status);
  } else {
    return std::nullopt;
  }
  driver.settle();
  return "ok";
}

// Reads two numbers of a command; none when either is missing.
template <class T>
std::optional<std::pair<T, T>> twoNumbers(std::istringstream& in) {
  T a{}, b{};
  in >> a >> b;
  if (!in) return std::nullopt;
  return std::pair<T, T>{a, b};
}

// "HH:mm" as minutes since midnight.
std::optional<int> minuteOfDayText(const std::string& text) {
  int hour = 0;
  int minute = 0;
  char tail = 0;
  if (text.size() != 5 || std::sscanf(text.c_str(), "%2d:%2d%c", &hour, &minute, &tail) != 2) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  return hour * 60 + minute;
}

// The moment of a time of day on the day `shown` falls on in the device's zone.
sys::WallTime sameDayAt(sys::WallTime shown, int minuteOfDay) {
  const int64_t at = std::chrono::duration_cast<std::chrono::seconds>(shown.time_since_epoch()).count();
  const auto& zone = sys::TimeZone::device();
  const int64_t local = at + zone.offsetAt(at);
  const int64_t midnight = local - (((local % 86400) + 86400) % 86400);
  const int64_t wanted = midnight + int64_t{minuteOfDay} * 60;
  return sys::wallTimeOf(wanted - zone.offsetAt(at));
}

// Commands for lists, pickers, maps and the keyboard.
std::optional<std::string> runInputCommand(const std::string& command, std::istringstream& in,
                                           Driver& driver) {
  if (command == "swipe") {
    const auto at = twoNumbers<int>(in);
    if (!at || at->first < 0 || at->second < 0) return usageError(command);
    auto table = driver.find<TableView>();
    if (!table) return "error: no table is visible";
    return answer(driver.swipeToDelete(table, {at->first, at->second}), driver);
  }
  if (command == "item") {
    const auto at = twoNumbers<int>(in);
    if (!at || at->first < 0 || at->second < 0) return usageError(command);
    auto grid = driver.find<CollectionView>();
    if (!grid) return "error: no grid is visible";
    return answer(driver.selectItem(grid, {at->first, at->second}), driver);
  }
  if (command == "pick") {
    const auto at = twoNumbers<int>(in);
    if (!at || at->first < 0 || at->second < 0) return usageError(command);
    auto picker = driver.find<PickerView>();
    if (!picker) return "error: no picker is visible";
    return answer(driver.selectPickerRow(picker, at->first, at->second), driver);
  }
  if (command == "date") {
    const auto minute = minuteOfDayText(rest(in));
    if (!minute) return usageError(command);
    auto picker = driver.find<DatePicker>();
    if (!picker) return "error: no date picker is visible";
    return answer(driver.pickDate(picker, sameDayAt(picker->date(), *minute)), driver);
  }
  if (command == "pan") {
    const auto by = twoNumbers<double>(in);
    if (!by) return usageError(command);
    auto map = driver.find<MapView>();
    if (!map) return "error: no map is visible";
    const Rect b = map->bounds();
    const Point from{b.width() / 2, b.height() / 2};
    return answer(driver.swipe(map, from, {from.x + by->first, from.y + by->second}), driver);
  }
  if (command == "keyboard") {
    const std::string language = rest(in);
    if (language.empty()) return usageError(command);
    Keyboard::shared().inputLanguage = language;
    return "ok";
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> DriverConsole::usages() {
  std::vector<std::string> list;
  for (const auto& command : kCommands) list.emplace_back(command.usage);
  return list;
}

std::shared_ptr<View> DriverConsole::target(const std::string& wanted) const {
  if (wanted.size() > 1 && wanted[0] == '#') {
    try {
      return driver_.findByTag(std::stoi(wanted.substr(1)));
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  if (wanted.size() > 1 && wanted[0] == '@') return driver_.findByAccessibility(wanted.substr(1));
  if (wanted.size() > 1 && wanted[0] == '%') {
    // "%name" or "%name n": the n-th view showing the picture.
    std::istringstream in(wanted.substr(1));
    std::string name;
    size_t index = 0;
    in >> name;
    if (!(in >> index)) index = 0;
    const auto all = driver_.findAllByImage(name);
    return index < all.size() ? all[index] : nullptr;
  }
  return driver_.findByText(wanted);
}

std::string DriverConsole::run(const std::string& line) {
  std::istringstream in(trimmed(line));
  std::string command;
  in >> command;
  if (command.empty()) return "";
  if (command == "help") {
    std::string list;
    for (const auto& usage : usages()) list += (list.empty() ? "" : ", ") + usage;
    return "commands: " + list;
  }
  if (command == "dump") return driver_.dump();
  if (command == "tap") {
    const std::string wanted = rest(in);
    if (wanted.empty()) return usageError(command);
    auto v = target(wanted);
    if (!v) return "error: nothing visible matches " + wanted;
    return answer(driver_.tap(v), driver_);
  }
  if (command == "type" || command == "compose") {
    std::string wanted;
    in >> wanted;
    if (wanted.empty()) return usageError(command);
    const std::string text = rest(in);
    auto v = target(wanted);
    if (!v) return "error: nothing visible matches " + wanted;
    return answer(command == "type" ? driver_.type(v, text) : driver_.compose(v, text), driver_);
  }
  if (command == "drag") {
    // The target may hold blanks ("%fenlei 1"): the last two words are the distance.
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 3) return usageError(command);
    const auto dx = number(words[words.size() - 2]);
    const auto dy = number(words.back());
    if (!dx || !dy) return usageError(command);
    std::string wanted;
    for (size_t i = 0; i + 2 < words.size(); ++i) wanted += (i ? " " : "") + words[i];
    auto v = target(wanted);
    if (!v) return "error: nothing visible matches " + wanted;
    const Point from{v->bounds().width() / 2, v->bounds().height() / 2};
    return answer(driver_.drag(v, from, {from.x + *dx, from.y + *dy}) && driver_.release(), driver_);
  }
  if (command == "return") return answer(driver_.pressReturn(), driver_);
  if (command == "back") return answer(driver_.goBack(), driver_);
  if (command == "tab") {
    const std::string which = rest(in);
    if (which.empty()) return usageError(command);
    if (std::all_of(which.begin(), which.end(), ::isdigit)) {
      return answer(driver_.switchTab(static_cast<size_t>(std::stoul(which))), driver_);
    }
    return answer(driver_.switchTab(which), driver_);
  }
  if (command == "alert") {
    const std::string button = rest(in);
    if (button.empty()) return usageError(command);
    return answer(driver_.tapAlertButton(button), driver_);
  }
  if (command == "link") {
    const std::string text = rest(in);
    if (text.empty()) return usageError(command);
    return answer(driver_.followLink(text), driver_);
  }
  if (command == "row") {
    int section = -1, row = -1;
    in >> section >> row;
    if (!in || section < 0 || row < 0) return usageError(command);
    auto table = driver_.find<TableView>();
    if (!table) return "error: no table is visible";
    return answer(driver_.selectRow(table, {section, row}), driver_);
  }
  if (command == "scroll") {
    double dx = 0, dy = 0;
    in >> dx >> dy;
    if (!in || !std::isfinite(dx) || !std::isfinite(dy)) return usageError(command);
    const auto scrolls = driver_.findAllOf<ScrollView>();
    if (scrolls.empty()) return "error: no scroll view is visible";
    // The first one a finger can reach: one may lie under another.
    for (const auto& scroll : scrolls) {
      if (driver_.scroll(scroll, {dx, dy})) return "ok";
    }
    return answer(false, driver_);
  }
  if (command == "advance") {
    const auto seconds = number(rest(in));
    if (!seconds || *seconds < 0 || *seconds > kMaxAdvanceSeconds) return usageError(command);
    driver_.advance(*seconds);
    return "ok";
  }
  if (auto done = runInputCommand(command, in, driver_)) return *done;
  if (auto done = runApplicationEvent(command, in, driver_)) return *done;
  if (auto done = runDeviceCondition(command, in, driver_)) return *done;
  return "error: unknown command " + command + " (try help)";
}

}  // namespace mirevo::ui

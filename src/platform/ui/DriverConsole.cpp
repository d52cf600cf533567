#include "platform/ui/DriverConsole.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "platform/sys/Fault.h"
#include "platform/sys/Json.h"
#include "platform/sys/Location.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/TimeZone.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/View.h"

namespace mirevo::ui {
namespace {

// More than a month of waiting is a typing error on a test's virtual clock;
// the application waits in real time, where an hour is the most a person
// means to sit through.
constexpr double kLongestVirtualAdvance = 30 * 24 * 3600;
constexpr double kLongestRealAdvance = 3600;
// Far beyond any screen's content, and few enough strokes to make.
constexpr double kLongestMove = 100000;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// --- numbers, read whole and without exceptions; nothing when out of range

template <class T>
std::optional<T> whole(std::string_view text, T low, T high) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// A row, item, column or tab: from 0.
std::optional<int> index(std::string_view text) { return whole<int>(text, 0, INT_MAX); }

std::optional<double> number(std::string_view text, double low, double high) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> distance(std::string_view text) { return number(text, -kLongestMove, kLongestMove); }

// Two indexes, and nothing else.
std::optional<IndexPath> indexPathOf(const std::vector<std::string>& words) {
  if (words.size() != 2) return std::nullopt;
  const auto first = index(words[0]);
  const auto second = index(words[1]);
  if (!first || !second) return std::nullopt;
  return IndexPath{*first, *second};
}

// Two distances, and nothing else.
std::optional<Point> moveOf(const std::vector<std::string>& words) {
  if (words.size() != 2) return std::nullopt;
  const auto dx = distance(words[0]);
  const auto dy = distance(words[1]);
  if (!dx || !dy) return std::nullopt;
  return Point{*dx, *dy};
}

// --- commands

struct Entry {
  ConsoleCommand command;
  // Takes the driver and the line after the command's name (trimmed); none
  // for an argument it cannot use.
  std::optional<std::string> (*run)(Driver&, const std::string& arguments);
  // A touch: the command ends once the scrolling it set going has stopped.
  bool touches = false;
};

std::string answer(bool ok, const Driver& d) { return ok ? "ok" : "error: " + d.lastError(); }

// What a target names: "#tag", "@name", "%picture [n]" or a text, "text n"
// for the n-th (from 0, in screen order) view showing the text when none
// shows the whole of it. None when it cannot name anything (a tag or index
// that is not a number); a null view when nothing visible matches.
std::optional<std::shared_ptr<View>> target(const Driver& driver, const std::string& wanted) {
  if (wanted.empty()) return std::nullopt;
  const auto nth = [](const std::vector<std::shared_ptr<View>>& all, size_t n) {
    return n < all.size() ? all[n] : nullptr;
  };
  if (wanted.size() > 1 && wanted[0] == '#') {
    const auto tag = whole<int>(std::string_view(wanted).substr(1), INT_MIN, INT_MAX);
    if (!tag) return std::nullopt;
    return driver.findByTag(*tag);
  }
  if (wanted.size() > 1 && wanted[0] == '@') return driver.findByAccessibility(wanted.substr(1));
  if (wanted.size() > 1 && wanted[0] == '%') {
    const auto words = wordsOf(wanted.substr(1));
    if (words.size() > 2) return std::nullopt;
    const auto n = words.size() == 2 ? index(words[1]) : std::optional<int>(0);
    if (!n) return std::nullopt;
    return nth(driver.findAllByImage(words[0]), static_cast<size_t>(*n));
  }
  if (auto whole = driver.findByText(wanted)) return whole;
  const auto blank = wanted.find_last_of(' ');
  if (blank == std::string::npos) return nullptr;
  const auto n = index(std::string_view(wanted).substr(blank + 1));
  const std::string text = trimmed(std::string_view(wanted).substr(0, blank));
  if (!n || text.empty()) return nullptr;
  return nth(driver.findAllByText(text), static_cast<size_t>(*n));
}

// What lies beyond the edge of a list or a form is out of sight until a
// person scrolls to it: the answer names the first scroll view that can
// still show more.
std::string nothingMatches(const Driver& driver, const std::string& wanted) {
  std::string text = "error: nothing visible matches " + utf8::echoed(wanted);
  for (const auto& v : driver.reachable([](const View& v) { return dynamic_cast<const ScrollView*>(&v) != nullptr; })) {
    const auto& scroll = static_cast<const ScrollView&>(*v);
    const Point at = scroll.contentOffset();
    const Point min = scroll.minimumContentOffset();
    const Point max = scroll.maximumContentOffset();
    if (at.x > min.x || at.y > min.y || at.x < max.x || at.y < max.y) {
      return text + " (scroll " + Driver::touchName(scroll) + " to look beyond its edge)";
    }
  }
  return text;
}

// The answer of a command aimed at `view` while an alert is in front of it:
// keys and fingers reach only the alert. None when the view is on the alert.
std::optional<std::string> refusedBehindAlert(const Driver& driver, const View& view) {
  if (view.window() == AlertPresenter::shared().window().get()) return std::nullopt;
  return DriverConsole::refusedBehindAlert(driver);
}

// The answer of a command that finds no `kind` a finger can reach: the alert
// in front hides it, or there is none.
std::string noneReachable(const Driver& driver, const std::string& kind) {
  return DriverConsole::refusedBehindAlert(driver).value_or("error: no " + kind + " is visible");
}

std::optional<std::string> runTap(Driver& driver, const std::string& arguments) {
  const auto view = target(driver, arguments);
  if (!view) return std::nullopt;
  if (!*view) return nothingMatches(driver, arguments);
  return answer(driver.tap(*view), driver);
}

// "<target> <text>" for the field commands.
std::optional<std::string> runFieldCommand(Driver& driver, const std::string& arguments,
                                           bool (Driver::*edit)(const std::shared_ptr<View>&, const std::string&)) {
  const auto blank = arguments.find(' ');
  const std::string wanted = arguments.substr(0, blank);
  const std::string text = blank == std::string::npos ? std::string() : trimmed(arguments.substr(blank));
  const auto field = target(driver, wanted);
  if (!field) return std::nullopt;
  if (!*field) return nothingMatches(driver, wanted);
  if (auto refused = refusedBehindAlert(driver, **field)) return refused;
  return answer((driver.*edit)(*field, text), driver);
}

std::optional<std::string> runClear(Driver& driver, const std::string& arguments) {
  if (wordsOf(arguments).size() != 1) return std::nullopt;
  const auto field = target(driver, arguments);
  if (!field) return std::nullopt;
  if (!*field) return nothingMatches(driver, arguments);
  if (auto refused = refusedBehindAlert(driver, **field)) return refused;
  return answer(driver.clear(*field), driver);
}

// "<target> <dx> <dy>": the target may hold blanks ("%fenlei 1"), the last
// two words are the distance. None when they are not; else what the target
// names (an answer when nothing matches it) and the distance.
struct TargetAndMove {
  std::shared_ptr<View> view;
  std::optional<std::string> noMatch;
  Point by;
};
std::optional<TargetAndMove> targetAndMove(const Driver& driver, const std::string& arguments) {
  auto words = wordsOf(arguments);
  if (words.size() < 3) return std::nullopt;
  const auto by = moveOf({words[words.size() - 2], words.back()});
  if (!by) return std::nullopt;
  words.resize(words.size() - 2);
  std::string wanted;
  for (const auto& word : words) wanted += (wanted.empty() ? "" : " ") + word;
  const auto view = target(driver, wanted);
  if (!view) return std::nullopt;
  if (!*view) return TargetAndMove{nullptr, nothingMatches(driver, wanted), *by};
  return TargetAndMove{*view, std::nullopt, *by};
}

std::optional<std::string> runDrag(Driver& driver, const std::string& arguments) {
  const auto named = targetAndMove(driver, arguments);
  if (!named) return std::nullopt;
  if (named->noMatch) return named->noMatch;
  const auto& view = named->view;
  const Point from{view->bounds().width() / 2, view->bounds().height() / 2};
  return answer(driver.drag(view, from, from + named->by) && driver.release(), driver);
}

// The return key of the field being edited, which an alert in front of it
// covers as it covers the field.
std::optional<std::string> runReturn(Driver& driver, const std::string& arguments) {
  if (!arguments.empty()) return std::nullopt;
  if (const auto* edited = dynamic_cast<const View*>(Responder::current())) {
    if (auto refused = refusedBehindAlert(driver, *edited)) return refused;
  } else if (auto refused = DriverConsole::refusedBehindAlert(driver)) {
    return refused;
  }
  return answer(driver.pressReturn(), driver);
}

std::optional<std::string> runBack(Driver& driver, const std::string& arguments) {
  if (!arguments.empty()) return std::nullopt;
  if (auto refused = DriverConsole::refusedBehindAlert(driver)) return refused;
  return answer(driver.goBack(), driver);
}

std::optional<std::string> runLink(Driver& driver, const std::string& arguments) {
  if (arguments.empty()) return std::nullopt;
  if (auto refused = DriverConsole::refusedBehindAlert(driver)) return refused;
  return answer(driver.followLink(arguments), driver);
}

std::optional<std::string> runTab(Driver& driver, const std::string& arguments) {
  if (arguments.empty()) return std::nullopt;
  if (auto refused = DriverConsole::refusedBehindAlert(driver)) return refused;
  if (std::all_of(arguments.begin(), arguments.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    const auto which = index(arguments);
    if (!which) return std::nullopt;
    return answer(driver.switchTab(static_cast<size_t>(*which)), driver);
  }
  return answer(driver.switchTab(arguments), driver);
}

// "<dx> <dy>" scrolls the frontmost scroll view that moves that way;
// "<target> <dx> <dy>" the named view, or the nearest scroll view around it.
std::optional<std::string> runScroll(Driver& driver, const std::string& arguments) {
  if (const auto words = wordsOf(arguments); words.size() == 2) {
    const auto by = moveOf(words);
    if (!by) return std::nullopt;
    // In front, an alert whose texts fit has nothing to scroll.
    if (const auto front = driver.frontmost<ScrollView>(); !front || !front->scrollEnabled) {
      if (auto refused = DriverConsole::refusedBehindAlert(driver)) return refused;
    }
    return answer(driver.scrollFrontmost(*by), driver);
  }
  const auto named = targetAndMove(driver, arguments);
  if (!named) return std::nullopt;
  if (named->noMatch) return named->noMatch;
  if (auto refused = refusedBehindAlert(driver, *named->view)) return refused;
  for (View* v = named->view.get(); v; v = v->superviewPtr()) {
    if (dynamic_cast<ScrollView*>(v)) {
      return answer(driver.scroll(std::static_pointer_cast<ScrollView>(v->shared_from_this()), named->by), driver);
    }
  }
  return "error: scroll: " + Driver::touchName(*named->view) + " lies in no scroll view";
}

// The commands that act at "<section> <row>" of the frontmost view of one
// kind: without such a view they say which kind is missing, or that an
// alert is in front of it.
template <class Target, class Act>
std::optional<std::string> actAtIndexPath(Driver& driver, const std::string& arguments, const char* kind, Act act) {
  const auto at = indexPathOf(wordsOf(arguments));
  if (!at) return std::nullopt;
  auto target = driver.frontmost<Target>();
  if (!target) return noneReachable(driver, kind);
  return answer(act(target, *at), driver);
}

std::optional<std::string> runRow(Driver& driver, const std::string& arguments) {
  return actAtIndexPath<TableView>(driver, arguments, "table",
                                   [&](const auto& table, const IndexPath& at) { return driver.selectRow(table, at); });
}

std::optional<std::string> runItem(Driver& driver, const std::string& arguments) {
  return actAtIndexPath<CollectionView>(driver, arguments, "grid",
                                        [&](const auto& grid, const IndexPath& at) { return driver.selectItem(grid, at); });
}

std::optional<std::string> runSwipe(Driver& driver, const std::string& arguments) {
  return actAtIndexPath<TableView>(driver, arguments, "table", [&](const auto& table, const IndexPath& at) {
    return driver.swipeToDelete(table, at);
  });
}

std::optional<std::string> runPick(Driver& driver, const std::string& arguments) {
  return actAtIndexPath<PickerView>(driver, arguments, "picker", [&](const auto& picker, const IndexPath& at) {
    return driver.selectPickerRow(picker, at.section, at.row);
  });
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

// The wheel offers its steps between the earliest and the latest. A time
// before the earliest keeps the earliest, one after the latest the latest,
// and one between two steps the step before it; whenever the wheel rests on
// another time than the one asked, the answer says where.
std::optional<std::string> runDate(Driver& driver, const std::string& arguments) {
  const auto minute = minuteOfDayText(arguments);
  if (!minute) return std::nullopt;
  auto picker = driver.frontmost<DatePicker>();
  if (!picker) return noneReachable(driver, "date picker");
  const sys::WallTime wanted = sameDayAt(picker->date(), *minute);
  if (!driver.pickDate(picker, wanted)) return answer(false, driver);
  const sys::WallTime rests = picker->date();
  if (rests == wanted) return "ok";
  const std::string at = "date: " + picker->formattedDate();
  // An earliest off the steps rests on the first step after it.
  if (rests > wanted) return at + ", the earliest it offers";
  if (picker->maximumDate && wanted >= *picker->maximumDate) return at + ", the latest it offers";
  return at + ", the nearest it offers before " + arguments;
}

std::optional<std::string> runPan(Driver& driver, const std::string& arguments) {
  const auto by = moveOf(wordsOf(arguments));
  if (!by) return std::nullopt;
  auto map = driver.frontmost<MapView>();
  if (!map) return noneReachable(driver, "map");
  const Rect b = map->bounds();
  const Point from{b.width() / 2, b.height() / 2};
  return answer(driver.swipe(map, from, from + *by), driver);
}

std::optional<std::string> runKeyboard(Driver&, const std::string& arguments) {
  if (arguments != "zh-Hans" && arguments != "en-US" && arguments != "emoji") return std::nullopt;
  Keyboard::shared().inputLanguage = arguments;
  return "ok";
}

std::optional<std::string> runAdvance(Driver& driver, const std::string& arguments) {
  const auto seconds = number(arguments, 0, DriverConsole::longestAdvance());
  if (!seconds) return std::nullopt;
  driver.advance(*seconds);
  return "ok";
}

// The bytes that pairs of hexadecimal digits stand for; nothing for an odd
// count or another character.
std::optional<std::string> bytesOfHex(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const char* pair = hex.data() + i;
    const auto [end, error] = std::from_chars(pair, pair + 2, value, 16);
    if (error != std::errc() || end != pair + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// The application's own events: going to the background and back, a push
// token, a notification, a fault.
std::optional<std::string> runBackground(Driver& driver, const std::string& arguments) {
  if (!arguments.empty()) return std::nullopt;
  Application::sharedApplication().simulateEnterBackground();
  driver.settle();
  return "ok";
}

std::optional<std::string> runActive(Driver& driver, const std::string& arguments) {
  if (!arguments.empty()) return std::nullopt;
  auto& application = Application::sharedApplication();
  if (application.applicationState() == ApplicationState::Background) {
    application.simulateEnterForeground();
  } else {
    application.simulateBecomeActive();
  }
  driver.settle();
  return "ok";
}

std::optional<std::string> runToken(Driver& driver, const std::string& arguments) {
  const auto token = bytesOfHex(arguments);
  if (!token) return std::nullopt;
  auto& application = Application::sharedApplication();
  if (!application.isRegisteredForRemoteNotifications()) return "error: no registration for remote notifications";
  application.simulateDeviceToken(*token);
  driver.settle();
  return "ok";
}

std::optional<std::string> runPush(Driver& driver, const std::string& arguments) {
  const Json payload = Json::parse(arguments, nullptr, false);
  if (!payload.is_object()) return std::nullopt;
  Application::sharedApplication().simulateRemoteNotification(payload);
  driver.settle();
  return "ok";
}

std::optional<std::string> runCrash(Driver&, const std::string& arguments) {
  if (!sys::makeFault(arguments)) return std::nullopt;
  return "ok";
}

// The device's conditions: its position and its network. A network set by
// hand stays as set: the watcher of the interfaces stops.
std::optional<std::string> runLocate(Driver& driver, const std::string& argument) {
  auto& source = sys::LocationSource::shared();
  if (argument == "fail") {
    source.deliverFailure(sys::LocationSource::failure(sys::kLocationErrorLocationUnknown));
  } else if (argument == "clear") {
    source.clear();
  } else {
    const auto comma = argument.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto latitude = number(trimmed(std::string_view(argument).substr(0, comma)), -90, 90);
    const auto longitude = number(trimmed(std::string_view(argument).substr(comma + 1)), -180, 180);
    if (!latitude || !longitude || !sys::LocationCoordinate2DIsValid({*latitude, *longitude})) return std::nullopt;
    source.deliverFixAt({*latitude, *longitude});
  }
  driver.settle();
  return "ok";
}

std::optional<std::string> runNetwork(Driver& driver, const std::string& argument) {
  sys::NetworkStatus status;
  if (argument == "wifi") {
    status = sys::NetworkStatus::ReachableViaWiFi;
  } else if (argument == "cell") {
    status = sys::NetworkStatus::ReachableViaWWAN;
  } else if (argument == "off") {
    status = sys::NetworkStatus::NotReachable;
  } else {
    return std::nullopt;
  }
  auto& network = sys::NetworkConditions::shared();
  network.stopWatchingInterfaces();
  network.set(status);
  driver.settle();
  return "ok";
}

std::optional<std::string> runWithText(Driver& driver, const std::string& arguments, bool (Driver::*action)(const std::string&)) {
  if (arguments.empty()) return std::nullopt;
  return answer((driver.*action)(arguments), driver);
}

const std::vector<Entry>& entries() {
  static const std::vector<Entry> list{
      {{"dump", "dump", "the screen as text"},
       [](Driver& d, const std::string& a) -> std::optional<std::string> {
         if (!a.empty()) return std::nullopt;
         return d.dump();
       }},
      {{"tap", "tap <text [n]|#tag|@name|%image [n]>",
        "touches the middle of what shows the text (the n-th from the top, from 0, when it shows more than once), "
        "has the tag or the accessibility name, or shows the picture; says which view took the touch"},
       runTap, true},
      {{"type", "type <#tag|@name> <text>",
        "types into a field, after what it holds, a whole character (an emoji with its selector) a key"},
       [](Driver& d, const std::string& a) { return runFieldCommand(d, a, &Driver::type); }},
      {{"clear", "clear <#tag|@name>", "empties a field as selecting all and deleting does (to correct a field: "
        "clear it, then type)"},
       runClear},
      {{"compose", "compose <#tag|@name> <text>", "types marked text into a field, as an input method composes it"},
       [](Driver& d, const std::string& a) { return runFieldCommand(d, a, &Driver::compose); }},
      {{"return", "return", "the return key of the field being edited"}, runReturn},
      {{"back", "back", "the navigation bar's back button"}, runBack, true},
      {{"tab", "tab <index|title>", "switches tab"}, runTab, true},
      {{"alert", "alert <button>", "taps a button of the alert in front"},
       [](Driver& d, const std::string& a) { return runWithText(d, a, &Driver::tapAlertButton); }, true},
      {{"link", "link <text>", "follows the link that shows the text on the visible web page"}, runLink},
      {{"row", "row <section> <row>", "selects a row of the frontmost table"}, runRow, true},
      {{"item", "item <section> <item>", "selects an item of the frontmost grid"}, runItem, true},
      {{"drag", "drag <text|#tag|@name|%image> <dx> <dy>", "drags a view from its middle by a distance"}, runDrag,
       true},
      {{"swipe", "swipe <section> <row>", "swipes a row of the frontmost table open (its delete button)"}, runSwipe,
       true},
      {{"pick", "pick <column> <row>", "spins a column of the frontmost picker to a row"}, runPick},
      {{"date", "date <HH:mm>",
        "spins the frontmost date picker to a time of the day it shows (or its earliest, its latest or the step "
        "before, which it then names)"},
       runDate},
      {{"pan", "pan <dx> <dy>", "drags the frontmost map"}, runPan, true},
      {{"keyboard", "keyboard <zh-Hans|en-US|emoji>", "switches the keyboard's language"}, runKeyboard},
      {{"scroll", "scroll [<text|#tag|@name|%image>] <dx> <dy>",
        "drags the content of the named scroll view (or the one around the named view), else of the frontmost one "
        "that can move that way"},
       runScroll, true},
      {{"advance", "advance <seconds>", ""}, runAdvance},
      {{"background", "background", "the application goes to the background"}, runBackground},
      {{"active", "active", "the application comes back and becomes active"}, runActive},
      {{"token", "token <hex>", "the platform hands over a push token"}, runToken},
      {{"push", "push <json>", "a remote notification arrives"}, runPush},
      {{"crash", "crash <segv|abrt|fpe|bus|ill|pipe|exception>", "a real fault"}, runCrash},
      {{"locate", "locate <position|fail|clear>",
        "the device's positioning: a fix at <lat>,<lon>, a failure, or nothing known"},
       runLocate},
      {{"network", "network wifi|cell|off", "the network the device is on (the interfaces are no longer watched)"},
       runNetwork},
      {{"help", "help", "lists the commands"}, nullptr},
  };
  return list;
}

std::string advanceDoes() {
  if (sys::RunLoop::main().isVirtualClock()) {
    return "moves the clock on by that many seconds, at most " + formatNumber(kLongestVirtualAdvance);
  }
  return "waits that many seconds of real time, at most " + formatNumber(kLongestRealAdvance) +
         " (an hour); commands wait for it";
}

std::string usageError(const ConsoleCommand& command) { return "error: " + command.usage; }

}  // namespace

std::vector<ConsoleCommand> DriverConsole::commands() {
  std::vector<ConsoleCommand> list;
  for (const auto& entry : entries()) {
    list.push_back(entry.command);
    if (list.back().name == "advance") list.back().does = advanceDoes();
  }
  return list;
}

std::vector<std::string> DriverConsole::usages() {
  std::vector<std::string> list;
  for (const auto& entry : entries()) list.push_back(entry.command.usage);
  return list;
}

std::string DriverConsole::help(const std::vector<ConsoleCommand>& more) {
  auto all = commands();
  all.insert(all.end(), more.begin(), more.end());
  // Descriptions line up after the usages, but for a usage too long to.
  constexpr size_t kColumn = 44;
  std::string text = "commands, one a line:";
  for (const auto& command : all) {
    const size_t gap = command.usage.size() < kColumn ? kColumn - command.usage.size() : 2;
    text += "\n  " + command.usage + std::string(gap, ' ') + command.does;
  }
  return text;
}

std::shared_ptr<View> DriverConsole::named(const Driver& driver, const std::string& wanted) {
  const auto view = target(driver, wanted);
  return view ? *view : nullptr;
}

std::optional<std::string> DriverConsole::refusedBehindAlert(const Driver& driver) {
  if (!driver.alert()) return std::nullopt;
  return "error: an alert is in front";
}

double DriverConsole::longestAdvance() {
  return sys::RunLoop::main().isVirtualClock() ? kLongestVirtualAdvance : kLongestRealAdvance;
}

std::string DriverConsole::run(const std::string& line) {
  const std::string command = trimmed(line);
  if (command.empty()) return "";
  const auto blank = std::find_if(command.begin(), command.end(), isBlank);
  const std::string name(command.begin(), blank);
  const std::string arguments = trimmed(std::string_view(command).substr(name.size()));
  if (name == "help") return help();
  for (const auto& entry : entries()) {
    if (entry.command.name != name || !entry.run) continue;
    auto reply = entry.run(driver_, arguments);
    if (!reply) return usageError(entry.command);
    if (entry.touches) driver_.waitForScrollingToEnd();
    return *reply;
  }
  return "error: unknown command " + utf8::echoed(name) + " (try help)";
}

}  // namespace mirevo::ui

#include "tests/monkey/MonkeyWalk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/SendAddressView.h"
#include "Classes/App/AppDelegate.h"
#include "Classes/App/LaunchViewController.h"
#include "Classes/Home/HomePageViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/Location.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Rest.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/gateway/ReplyFaults.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/monkey/TaggingHttpClient.h"
#include "tests/monkey/HomeChecks.h"
#include "tests/monkey/KnownFaults.h"
#include "tests/monkey/MonkeyActions.h"
#include "tests/monkey/MonkeyRandom.h"
#include "tests/monkey/OrderChecks.h"
#include "tests/monkey/WalkChecks.h"

namespace mirevo::testing {
namespace {

// Past the longest time-out of any request or wait the application sets.
constexpr double kPastEveryTimeout = 61;
// How long a step may take in real time to come to rest: only a request, a
// task or an animation that never ends reaches it.
constexpr auto kRestLimit = std::chrono::seconds(30);
// Shares of spoiled replies a walk may draw: some walks meet none and go deep.
constexpr std::array kFaultRates = {0.0, 0.05, 0.12, 0.25};
// How `ui::Rest` names a passing message among what keeps it from rest.
constexpr std::string_view kPassingMessage = "a passing message";
// The text of the controls that send an order.
constexpr const char* kSubmitLabel = "提交订单";
// The requests that add, change or choose a saved address.
constexpr std::array<std::string_view, 3> kAddressChanges = {"addressmrv/addAddress", "addressmrv/updateAddress",
                                                             "addressmrv/updateLastUsedTime"};

double faultRateOf(uint64_t seed) {
  MonkeyRandom draw(~seed);
  return kFaultRates[draw.below(kFaultRates.size())];
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

class Walk {
 public:
  explicit Walk(const WalkOptions& options)
      : options_(options), random_(options.seed), faults_(options.seed, faultRateOf(options.seed)) {
    report_.seed = options.seed;
    report_.faultRate = faultRateOf(options.seed);
  }

  WalkReport run();

 private:
  void startApplication();
  // Lets the application come to rest (`ui::Rest`). Replies the peers hold
  // on purpose are not waited for, but one a thread is blocked on goes. A
  // step that does not come to rest within the limit fails the walk with
  // what runs: a request, a task or an animation that never ends. False
  // once the walk has failed.
  bool comeToRest();
  // A held reply a thread is blocked on: the tag of its request.
  std::optional<std::string> heldReplyToLetGo() const;
  // Whether all that keeps the application from rest is a passing message
  // that does not count down while replies are held: shown over a loading
  // look, it waits for the end of the request that owns the look, as the
  // look would, and the walk lets that reply go in its own time.
  bool messageWaitsForAHeldReply() const;
  // Lets held replies go one at a time, as long as `next` lets one go, each
  // followed by rest; what each sets going counts for the action whose
  // request it answers.
  void letGo(const std::function<std::optional<size_t>()>& next);
  // Runs one action and lets the application come to rest after it.
  bool perform(const MonkeyAction& action);
  // Runs `work`, failing the walk on what escapes the run loop; whether
  // nothing did.
  bool guarded(const std::function<void()>& work);
  void fail(std::string what);
  // The state-changing requests since `first`, and the orders placed
  // since the last look, came of `action`.
  void checkRequests(size_t action, size_t first);
  // What holds at rest, with replies still held.
  void checkAtRest();
  // The home's header names the current address, once no reply is held:
  // until then a decision may still wait for its answer.
  void checkHomeHeader();
  // The sample world's order books, by pin.
  Json orderBooks();
  // The places of the signed-in account's saved addresses.
  std::vector<std::string> savedPlaces();
  // What holds once every reply is in and the time-outs are past, at the
  // fixed steps and at the end.
  void checkQuiet();
  // Back to the tab roots: every screen pushed since must go.
  void checkLeaving();
  void noteLongestTask();

  std::shared_ptr<ui::ViewController> frontmost() const;
  std::shared_ptr<ui::NavigationController> shownStack() const;
  std::vector<std::shared_ptr<ui::ViewController>> roots() const;

  WalkOptions options_;
  MonkeyRandom random_;
  ReplyFaults faults_;
  std::shared_ptr<TaggingHttpClient> http_;
  std::unique_ptr<SamplePeers> peers_;
  std::shared_ptr<AppDelegate> app_;
  ui::Driver driver_;
  ScreenWatch screens_;
  OncePerTap oncePerTap_;
  std::optional<OrderWatch> orders_;
  WalkReport report_;
  size_t step_ = 0;
  bool stopped_ = false;
};

WalkReport Walk::run() {
  startApplication();
  screens_.note(roots());
  MonkeyScene scene{driver_,
                    random_,
                    [this] { return shownStack(); },
                    [this] { return frontmost(); },
                    [this] { return comeToRest(); },
                    0,
                    random_.chance(0.6) ? 1.0 : 0.0};
  // Some walks start on a screen only the console opens.
  if (!stopped_ && random_.chance(0.35)) {
    std::vector<MonkeyAction> ways;
    for (auto& action : availableActions(scene)) {
      if (action.text.starts_with("open ") || action.text.starts_with("store ") || action.text == "about" ||
          action.text == "mine") {
        ways.push_back(std::move(action));
      }
    }
    if (!ways.empty()) perform(random_.pick(ways));
  }
  for (step_ = 1; step_ <= options_.steps && !stopped_; ++step_) {
    faults_.setStep(step_);
    letGo([this] { return faults_.releaseNextDue(); });
    if (stopped_) break;
    scene.step = step_;
    auto actions = availableActions(scene);
    std::vector<double> weights;
    for (const auto& action : actions) weights.push_back(action.weight);
    if (!perform(actions[random_.weighted(weights)])) break;
    screens_.note(roots());
    noteLongestTask();
    checkAtRest();
    const bool quietStep = step_ == options_.steps || (options_.quietEvery > 0 && step_ % options_.quietEvery == 0);
    if (!stopped_ && quietStep) checkQuiet();
  }
  step_ = std::min(step_, options_.steps);
  if (!stopped_) checkLeaving();
  noteLongestTask();
  if (report_.longestTaskMs > static_cast<double>(options_.longestTaskBound.count())) {
    char text[160];
    std::snprintf(text, sizeof text, "the longest run-loop task took %.1f ms (step %zu), above the bound of %lld ms",
                  report_.longestTaskMs, report_.longestTaskStep, static_cast<long long>(options_.longestTaskBound.count()));
    report_.failures.push_back({report_.longestTaskStep, text + (", in: " + report_.longestTaskAction), std::nullopt});
  }
  report_.screens = screens_.classesSeen();
  for (const auto& [screen, placed] : orders_->placedFrom()) report_.did["placed " + screen] = placed;
  for (const auto& request : faults_.requests()) {
    const auto& op = request.operation;
    if (!request.bare && std::find(kAddressChanges.begin(), kAddressChanges.end(), op) != kAddressChanges.end()) {
      ++report_.did["sent " + op];
    }
    if (request.fault == ReplyFault::None) continue;
    ++report_.faults[std::string(faultName(request.fault))];
    report_.spoiledRequests.push_back("step " + std::to_string(request.step) + ": " + request.operation + " #" +
                                      std::to_string(request.sequence) + " " + std::string(faultName(request.fault)));
  }
  faults_.releaseAll();
  return report_;
}

// Moves the virtual clock to the next 10:00 in Beijing (02:00 UTC), so a
// seed meets the same opening hours and meal times whenever it is replayed.
void startAtTheSameTimeOfDay() {
  auto& loop = sys::RunLoop::main();
  const double now = std::chrono::duration<double>(loop.wallNow().time_since_epoch()).count();
  constexpr double kDay = 86400;
  constexpr double kTenInBeijing = 2 * 3600;
  double target = std::floor(now / kDay) * kDay + kTenInBeijing;
  if (target <= now) target += kDay;
  loop.advance(sys::Seconds(target - now));
}

void Walk::startApplication() {
  startAtTheSameTimeOfDay();
  ui::Screen::main().setForTesting({320, 568}, 2);
  sys::Settings::overrideForTesting("SPLASH_DELAY", "0");
  sys::Settings::overrideForTesting("LOCATION", sample::kSampleLocation);
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  http_ = std::make_shared<TaggingHttpClient>(std::make_shared<sys::CurlHttpClient>());
  sys::HttpClient::setSharedForTesting(http_);
  peers_ = std::make_unique<SamplePeers>();
  peers_->useAll();
  registerShellImages();
  for (const char* picture : {"fenlei", "search", "supermarket_o2o_butn_add_red_normal", "plus.png", "subtraction.png",
                              "choose.png", "unchoose.png", "shop_delete"}) {
    ui::ImageBundle::shared().registerImage(picture, {25, 25});
  }
  (void)sys::AppPaths::writeFileAtomically(LaunchViewController::tutorialMarkerPath(), "");
  ui::Keyboard::shared().inputLanguage = "en-US";
  report_.actions.push_back("(start: launch, locate at the sample location)");
  orders_.emplace(orderBooks());
  const size_t launch = oncePerTap_.begin({{}, "the launch"}, 1);
  orders_->begin(launch, "the launch", std::nullopt);
  app_ = std::make_shared<AppDelegate>();
  ui::Application::sharedApplication().delegate = app_;
  if (!guarded([] { ui::Application::sharedApplication().simulateLaunch(); })) return;
  screens_.note(roots());
  if (!comeToRest()) return;
  if (!guarded([] { sys::LocationSource::shared().deliverFixAt({sample::kGuomaoLatitude, sample::kGuomaoLongitude}); }) ||
      !comeToRest()) {
    return;
  }
  checkRequests(launch, 0);
  sys::RunLoop::main().resetTaskStats();
}

std::optional<std::string> Walk::heldReplyToLetGo() const {
  for (const auto& tag : faults_.heldTags()) {
    if (http_->blocksOn(tag)) return tag;
  }
  return std::nullopt;
}

bool Walk::messageWaitsForAHeldReply() const {
  if (faults_.held() == 0) return false;
  const auto runs = ui::Rest::whatRuns();
  return runs.size() == 1 && runs.front().starts_with(kPassingMessage);
}

bool Walk::comeToRest() {
  const auto deadline = std::chrono::steady_clock::now() + kRestLimit;
  while (!stopped_) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    std::optional<std::string> letGoOf;
    bool reached = false;
    // Such a reply is looked for first: it goes even when the rest of the
    // application has come to rest.
    const auto restOrAReplyToLetGo = [&] {
      return (letGoOf = heldReplyToLetGo()) || ui::Rest::isAtRest() || messageWaitsForAHeldReply();
    };
    if (!guarded([&] { reached = left > 0 && driver_.waitFor(restOrAReplyToLetGo, left); })) return false;
    if (!reached) break;
    if (!letGoOf) return true;
    faults_.releaseTagged(*letGoOf);
  }
  if (stopped_) return false;
  fail("the application did not come to rest within " + std::to_string(kRestLimit.count()) +
       " s: " + joined(ui::Rest::whatRuns()));
  return false;
}

void Walk::letGo(const std::function<std::optional<size_t>()>& next) {
  while (!stopped_) {
    const size_t first = faults_.requests().size();
    const auto released = next();
    if (!released || !comeToRest()) return;
    // A request from before any action (none yet) counts for the launch.
    checkRequests(oncePerTap_.actionOf(*released).value_or(0), first);
  }
}

bool Walk::perform(const MonkeyAction& action) {
  report_.actions.push_back(action.text);
  if (options_.printProgress) std::cout << "monkey: step " << step_ << ": " << action.text << std::endl;
  auto shown = shownOrderOf(frontmost());
  if (shown && action.text.find(kSubmitLabel) != std::string::npos) ++report_.did["submit " + shown->screen];
  if (const auto chooser = driver_.find<SendAddressView>(); chooser && chooser->window() && !chooser->isHidden()) {
    ++report_.did["step with SendAddressView"];
  }
  const size_t number = oncePerTap_.begin(action.source, action.taps);
  orders_->begin(number, action.text, std::move(shown));
  const size_t first = faults_.requests().size();
  if (guarded(action.perform) && comeToRest()) checkRequests(number, first);
  return !stopped_;
}

bool Walk::guarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    fail(std::string("an exception escaped a run-loop task: ") + e.what());
  } catch (...) {
    fail("an exception escaped a run-loop task");
  }
  return false;
}

void Walk::fail(std::string what) {
  if (stopped_) return;
  std::string walked;
  for (const auto& action : report_.actions) walked += action + "\n";
  if (const auto front = frontmost()) what += " [frontmost: " + front->className() + "]";
  auto known = knownFaultOf(what, walked);
  report_.failures.push_back({step_, std::move(what), std::move(known)});
  try {
    report_.screenAtFailure = driver_.dump();
  } catch (const std::exception&) {
  }
  stopped_ = true;
}

void Walk::checkRequests(size_t action, size_t first) {
  const auto requests = faults_.requests();
  if (auto twice = oncePerTap_.check(action, requests, first)) return fail(*twice);
  if (auto order = orders_->check(action, requests, first, orderBooks())) fail(*order);
}

Json Walk::orderBooks() {
  return peers_->world.locked([](Json& world) { return world.value("orders", Json::object()); });
}

std::vector<std::string> Walk::savedPlaces() {
  const std::string pin = AccountManager::shareInstance().pin();
  return peers_->world.locked([&pin](Json& world) {
    std::vector<std::string> places;
    const Json books = world.value("addressBooks", Json::object());
    if (!books.contains(pin)) return places;
    for (const auto& address : books[pin].value("addresses", Json::array())) {
      if (address.is_object()) places.push_back(address.value("poi", ""));
    }
    return places;
  });
}

void Walk::checkAtRest() {
  if (stopped_) return;
  if (auto rows = staleRows(driver_)) return fail(*rows);
  if (auto unanswering = unansweringScreen(driver_, frontmost())) return fail(*unanswering);
  checkHomeHeader();
}

void Walk::checkHomeHeader() {
  const auto requests = faults_.requests();
  if (std::any_of(requests.begin(), requests.end(), [](const FaultedRequest& r) { return !r.answered; })) return;
  const auto tabs = app_ ? app_->tabbarController : nullptr;
  const auto homeTab = tabs && !tabs->viewControllers().empty()
                           ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front())
                           : nullptr;
  const auto home = homeTab && !homeTab->viewControllers().empty()
                        ? std::dynamic_pointer_cast<HomePageViewController>(homeTab->viewControllers().front())
                        : nullptr;
  if (!home || !home->nav) return;
  const auto& delivery = AddressManager::sharedAddressManager();
  HomeHeader header;
  header.signedIn = AccountManager::shareInstance().isLogin;
  header.deliverTo = deliverToShownBy(*home->nav);
  if (!header.signedIn || !header.deliverTo) return;
  if (const auto current = delivery.getCurrentAddressModel()) header.currentPlace = current->poi.value_or("");
  header.devicePlace = delivery.gpsAddress;
  header.savedPlaces = savedPlaces();
  if (auto disagrees = headerDisagrees(header)) fail(*disagrees);
}

void Walk::checkQuiet() {
  report_.actions.push_back("(quiet: every held reply let go, advance " +
                            std::to_string(static_cast<int>(kPastEveryTimeout)) + ")");
  faults_.stopHolding();
  letGo([this] { return faults_.releaseNext(); });
  if (stopped_) return;
  // What the time-outs set going counts for no one's tap.
  const size_t timeouts = oncePerTap_.begin({{}, "the time-outs"}, 1);
  const size_t first = faults_.requests().size();
  if (!guarded([this] { driver_.advance(kPastEveryTimeout); }) || !comeToRest()) return;
  checkRequests(timeouts, first);
  if (stopped_) return;
  if (auto stuck = stuckLoadingLook(driver_)) return fail(*stuck);
  checkAtRest();
  faults_.resumeHolding();
}

void Walk::checkLeaving() {
  report_.actions.push_back("(leave: alerts answered, login closed, every tab back to its root, advance 120)");
  // A reply held back could keep a screen it answers alive.
  faults_.stopHolding();
  const bool left = guarded([this] {
    for (int i = 0; i < 5; ++i) {
      const auto alert = driver_.alert();
      if (!alert || alert->buttons.empty()) break;
      driver_.tapAlertButton(alert->buttons.front());
    }
    if (LoginView::shareInstance().superview()) LoginView::shareInstance().goOut();
    for (const auto& root : roots()) {
      for (const auto& controller : controllersBelow(root)) {
        if (controller->presentedViewController()) controller->dismissViewControllerAnimated(false);
        if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
          stack->popToRootViewControllerAnimated(false);
        }
      }
    }
  });
  if (!left || !comeToRest() || !guarded([this] { driver_.advance(120); }) || !comeToRest()) return;
  std::vector<std::shared_ptr<ui::ViewController>> kept;
  for (const auto& root : roots()) {
    for (auto& controller : controllersBelow(root)) kept.push_back(std::move(controller));
  }
  const auto alive = screens_.survivors(kept);
  if (!alive.empty()) {
    std::string names;
    for (const auto& name : alive) names += (names.empty() ? "" : ", ") + name;
    fail("screens left behind are still alive after going back to the tab roots: " + names);
  }
}

void Walk::noteLongestTask() {
  const double longest = std::chrono::duration<double, std::milli>(sys::RunLoop::main().taskStats().longest).count();
  if (longest > report_.longestTaskMs) {
    report_.longestTaskMs = longest;
    report_.longestTaskStep = step_;
    report_.longestTaskAction = report_.actions.empty() ? std::string() : report_.actions.back();
  }
}

std::shared_ptr<ui::ViewController> Walk::frontmost() const {
  auto controller = app_ && app_->window ? app_->window->rootViewController() : nullptr;
  while (controller) {
    if (auto presented = controller->presentedViewController()) {
      controller = presented;
    } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
      controller = tabs->selectedViewController();
    } else if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
      controller = stack->topViewController();
    } else {
      break;
    }
  }
  return controller;
}

std::shared_ptr<ui::NavigationController> Walk::shownStack() const {
  const auto tabs = app_ ? app_->tabbarController : nullptr;
  return tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
}

std::vector<std::shared_ptr<ui::ViewController>> Walk::roots() const {
  std::vector<std::shared_ptr<ui::ViewController>> out;
  for (const auto& window : ui::Application::sharedApplication().windows()) {
    if (auto root = window->rootViewController()) out.push_back(root);
  }
  return out;
}

}  // namespace

bool WalkReport::sound() const {
  return std::all_of(failures.begin(), failures.end(), [](const WalkFailure& f) { return f.known.has_value(); });
}

std::string WalkReport::describe(size_t steps) const {
  std::ostringstream out;
  char rate[16];
  std::snprintf(rate, sizeof rate, "%.0f%%", faultRate * 100);
  out << "monkey: seed " << seed << " (" << rate << " of replies spoiled), " << actions.size() << " actions\n";
  for (const auto& failure : failures) {
    out << "monkey: " << (failure.known ? "known fault (" + *failure.known + ")" : std::string("FAULT")) << " at step "
        << failure.step << ": " << failure.what << '\n';
  }
  out << "monkey: replay: MIREVO_MONKEY_SEED=" << seed << " MIREVO_MONKEY_STEPS=" << steps
      << " monkey_tests --gtest_filter=MonkeyWalk.SeedFromEnvironment\n";
  out << "monkey: actions:\n";
  for (size_t i = 0; i < actions.size(); ++i) out << "  " << i << ". " << actions[i] << '\n';
  out << "monkey: replies spoiled:\n";
  for (const auto& spoiled : spoiledRequests) out << "  " << spoiled << '\n';
  if (!screenAtFailure.empty()) out << "monkey: the screen at the failure:\n" << screenAtFailure << '\n';
  return out.str();
}

std::string WalkReport::summaryLines() const {
  std::ostringstream out;
  out << "monkey-summary seed " << seed << '\n';
  out << "monkey-summary actions " << actions.size() << '\n';
  out << "monkey-summary longest-task-ms " << longestTaskMs << '\n';
  for (const auto& screen : screens) out << "monkey-summary screen " << screen << '\n';
  for (const auto& [kind, count] : faults) out << "monkey-summary spoiled " << count << ' ' << kind << '\n';
  for (const auto& [what, count] : did) out << "monkey-summary did " << count << ' ' << what << '\n';
  for (const auto& failure : failures) {
    out << "monkey-summary " << (failure.known ? "known " + *failure.known + " |" : std::string("fault")) << ' '
        << failure.what << '\n';
  }
  return out.str();
}

WalkReport walk(const WalkOptions& options) {
  Walk one(options);
  return one.run();
}

}  // namespace mirevo::testing

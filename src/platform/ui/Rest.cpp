#include "platform/ui/Rest.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "platform/sys/Activity.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

using sys::Activity;

// "1 request (order/listn)", "2 tasks (the queue a, the queue b)".
std::string counted(const char* what, const std::vector<std::string>& labels) {
  const size_t count = labels.size();
  std::string line = std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  std::string named;
  for (const auto& label : labels) named += (named.empty() ? "" : ", ") + label;
  return named.empty() ? line : line + " (" + named + ")";
}

// The text of a passing message shown in `view` or below it (a finished or
// failed look, a toast); none when none shows.
std::optional<std::string> passingMessageIn(const View& view) {
  if (view.isHidden()) return std::nullopt;
  if (const auto* overlay = dynamic_cast<const ProgressOverlay*>(&view)) {
    if (overlay->loading && overlay->mode() == ProgressOverlayMode::CustomView) return overlay->messageText();
  }
  for (const auto& child : view.subviews()) {
    if (auto text = passingMessageIn(*child)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> passingMessage() {
  for (const auto& window : Application::sharedApplication().windows()) {
    if (auto text = passingMessageIn(*window)) return text;
  }
  return std::nullopt;
}

std::optional<sys::Nanos> oneShotDueWithinHorizon() {
  auto& loop = sys::RunLoop::main();
  const auto next = loop.nextOneShotFireTime();
  if (!next || *next > loop.now() + sys::toNanos(sys::Seconds(Rest::kHorizon))) return std::nullopt;
  return next;
}

// Away from the main loop: transfers (but those held on purpose) and queue
// tasks, read at one moment.
bool runsAwayFromTheLoop() { return !Activity::shared().running().empty(); }

}  // namespace

std::vector<std::string> Rest::whatRuns() {
  std::vector<std::string> lines;
  const auto away = Activity::shared().running();
  if (!away.transfers.empty()) lines.push_back(counted("request", away.transfers));
  if (!away.tasks.empty()) lines.push_back(counted("task", away.tasks));
  auto& loop = sys::RunLoop::main();
  if (loop.hasReadyWork() || DisplayCycle::shared().isScheduled()) lines.emplace_back("work on the main loop");
  if (const auto due = oneShotDueWithinHorizon()) {
    char text[64];
    std::snprintf(text, sizeof text, "a timer due in %.2f s",
                  std::chrono::duration<double>(*due - loop.now()).count());
    lines.emplace_back(text);
  }
  if (const auto message = passingMessage()) lines.push_back("a passing message (" + *message + ")");
  return lines;
}

bool Rest::isAtRest() {
  auto& loop = sys::RunLoop::main();
  return !runsAwayFromTheLoop() && !loop.hasReadyWork() && !DisplayCycle::shared().isScheduled() &&
         !oneShotDueWithinHorizon() && !passingMessage();
}

void Rest::settle() {
  auto& loop = sys::RunLoop::main();
  for (int round = 0; round < 100; ++round) {
    const size_t ran = loop.runUntilIdle();
    DisplayCycle::shared().flush();
    if (ran == 0 && !DisplayCycle::shared().isScheduled()) break;
  }
}

bool Rest::waitForRest(sys::Seconds limit) { return waitUntil(isAtRest, limit); }

bool Rest::waitUntil(const std::function<bool()>& condition, sys::Seconds limit) {
  auto& loop = sys::RunLoop::main();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
  while (true) {
    settle();
    if (condition()) return true;
    if (loop.isStopRequested() || std::chrono::steady_clock::now() >= deadline) return false;
    if (loop.isVirtualClock() && !runsAwayFromTheLoop() && !loop.hasReadyWork()) {
      // Work away from the loop may have ended since the condition was
      // read, without leaving the loop anything to run: read it again.
      if (condition()) return true;
      // Only time stands between the application and rest: let it pass.
      if (const auto due = oneShotDueWithinHorizon()) {
        loop.advance(std::chrono::duration<double>(*due - loop.now()));
        continue;
      }
    }
    loop.waitForWork(deadline);
  }
}

}  // namespace mirevo::ui

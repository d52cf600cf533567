#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/ViewController.h"
#include "tests/gateway/ReplyFaults.h"

namespace mirevo::testing {

// What the walk checks of the application, each check saying what it found
// wrong (nothing when all is well). The screen checks hold once the peers
// are quiet and the clock has passed the longest time-out.

// Whether a finished or failed message shows: it counts itself down in real
// time, so a check waits for it to go.
bool showsMessage(const ui::Driver& driver);

// A loading overlay, wait dialog or turning spinner still on screen.
std::optional<std::string> stuckLoadingLook(const ui::Driver& driver);

// The frontmost screen does not answer a tap: something that is not one of
// its views (nor an alert, a sheet or the login overlay, which wait for the
// user) covers its middle, or nothing takes touches there.
std::optional<std::string> unansweringScreen(const ui::Driver& driver, const std::shared_ptr<ui::ViewController>& front);

// A visible table or grid shows another count of rows than its data source
// now holds: the screen changed its data without reloading.
std::optional<std::string> staleRows(const ui::Driver& driver);

// Operations whose request changes the world: each tap on their control may
// reach the peers once.
bool changesState(const std::string& operation);

// Taps on one control and the state-changing requests they sent, so that a
// second request sent while the first is still unanswered is caught.
class OncePerTap {
 public:
  // The requests that arrived during a step that tapped `control` `taps`
  // times (none for other steps). `all` is every request so far, for the
  // answered states.
  std::optional<std::string> check(const std::shared_ptr<ui::View>& control, const std::vector<FaultedRequest>& all,
                                   size_t firstOfStep, int taps);

 private:
  // Per control: the indexes of its state-changing requests.
  std::map<const ui::View*, std::vector<size_t>> sent_;
  std::vector<std::weak_ptr<ui::View>> alive_;
};

// Every screen shown during a walk, by class, and weak references to each,
// so that the walk can ask whether leaving them freed them.
class ScreenWatch {
 public:
  // Notes every controller now in the windows: stacks, tabs, children and
  // presented ones.
  void note(const std::vector<std::shared_ptr<ui::ViewController>>& roots);
  const std::set<std::string>& classesSeen() const { return classes_; }
  // Classes of the screens still alive apart from `kept` (the tab roots and
  // their containers).
  std::vector<std::string> survivors(const std::vector<std::shared_ptr<ui::ViewController>>& kept) const;

 private:
  void visit(const std::shared_ptr<ui::ViewController>& controller);
  std::set<std::string> classes_;
  std::vector<std::weak_ptr<ui::ViewController>> watched_;
};

// Every controller below `root`: presented ones, tabs, stacks and children.
std::vector<std::shared_ptr<ui::ViewController>> controllersBelow(const std::shared_ptr<ui::ViewController>& root);

}  // namespace mirevo::testing

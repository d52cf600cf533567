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
// wrong (nothing when all is well). The walk looks at the screen once the
// application is at rest: some checks hold even while the peers still hold
// replies, the loading-look check only once every reply is in and the clock
// has passed the longest time-out.

// A loading overlay, wait dialog or turning spinner still on screen.
std::optional<std::string> stuckLoadingLook(const ui::Driver& driver);

// The frontmost screen does not answer a tap: something that is not one of
// its views covers its middle, or nothing takes touches there. Covers that
// wait for the user (an alert, a sheet, the login overlay) answer for it,
// and so does a loading look, which shows that the screen waits.
std::optional<std::string> unansweringScreen(const ui::Driver& driver, const std::shared_ptr<ui::ViewController>& front);

// A visible table or grid shows another count of rows than its data source
// now holds: the screen changed its data without reloading.
std::optional<std::string> staleRows(const ui::Driver& driver);

// Operations whose request changes the world: each tap on their control may
// reach the peers once.
bool changesState(const std::string& operation);

// What an action acted on: a control, a list (with the row), an alert (with
// the button), a web page (with the link); for what the device or the
// console does, no view and the action's own text. Two actions on one
// source are the same user's repeated move.
struct ActionSource {
  std::weak_ptr<ui::View> view;
  std::string part;

  bool sameAs(const ActionSource& other) const;
  std::string describe() const;
};

// What a tap on `control`, read as `label`, acts on. Outside a list that is
// the control itself. In a list's cell it is the list and what the cell
// shows: a list hands its cells to other rows as it reloads or scrolls, so
// after a new sort one button may stand for another goods, and the same
// goods may come back in another cell. To the user the add button of
// another goods is another control, and the same goods' button is the same
// one wherever its cell now lies.
ActionSource tapSource(const std::shared_ptr<ui::View>& control, const std::string& label);

// The state-changing requests each action sent, so that one sent twice for
// one tap, or sent again for an action on the same source while the earlier
// one was still unanswered, is caught. An action's requests are those that
// reached the peers while it ran and the application came to rest, and
// those that followed later from the replies to its requests.
class OncePerTap {
 public:
  // A new action on `source`, tapping it `taps` times; its number.
  size_t begin(ActionSource source, int taps);
  // The action request `index` came of, once a check has placed it.
  std::optional<size_t> actionOf(size_t index) const;
  // Requests [first, all.size()) came of `action`; `all` is every request
  // so far, for the answered states.
  std::optional<std::string> check(size_t action, const std::vector<FaultedRequest>& all, size_t first);

 private:
  struct Action {
    ActionSource source;
    int taps;
    std::map<std::string, int> sent;  // state-changing requests, by operation
  };
  std::vector<Action> actions_;
  // Per request index, the action it came of.
  std::vector<size_t> actionOfRequest_;
  // The state-changing requests placed so far.
  std::vector<size_t> changing_;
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

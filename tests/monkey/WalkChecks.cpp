#include "tests/monkey/WalkChecks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "Common/WaitDialog.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace mirevo::testing {
namespace {

// Views that lie over a screen and wait for the user: they answer the tap.
// The keyboard's bar of the address form lies over the window while it is
// up, and so does the restaurant finder's category chooser, but only while
// its finder is the screen shown. Alerts and sheets wait in a window of
// their own (below).
struct WaitingCover {
  const char* cover;
  const char* onlyOver;  // empty: over any screen
};
constexpr std::array<WaitingCover, 5> kWaitingCovers = {{{"LoginView", ""},
                                                         {"QzLoginView", ""},
                                                         {"Keyboard", ""},
                                                         {"NQTToolbar", ""},
                                                         {"TakeCategoryView", "TakeWayHomeVC"}}};

std::string ownerName(const ui::View& view) {
  std::string chain;
  for (const ui::View* v = &view; v && chain.size() < 200; v = v->superviewPtr()) {
    chain += (chain.empty() ? "" : " < ") + v->className();
  }
  return chain;
}

bool insideWaitingCover(const ui::View& view, const std::string& screen) {
  for (const ui::View* v = &view; v; v = v->superviewPtr()) {
    const auto name = v->className();
    const bool waits = std::any_of(kWaitingCovers.begin(), kWaitingCovers.end(), [&](const WaitingCover& c) {
      return name == c.cover && (std::string_view(c.onlyOver).empty() || screen == c.onlyOver);
    });
    if (waits) return true;
  }
  return false;
}

// A loading look over the screen shows that it waits for its work; whether
// the work ever ends is the loading-look check's matter. So does a message
// shown over a loading look: at rest it is one that waits for the end of
// that look's work before it counts down.
bool insideLoadingLook(const ui::View& view) {
  for (const ui::View* v = &view; v; v = v->superviewPtr()) {
    const auto* overlay = dynamic_cast<const ui::ProgressOverlay*>(v);
    if (overlay && (overlay->mode() == ui::ProgressOverlayMode::Indeterminate || overlay->loading)) return true;
  }
  return false;
}

std::string screenNameOf(const ui::View& view) {
  for (const ui::View* v = &view; v; v = v->superviewPtr()) {
    if (const auto* owner = dynamic_cast<const ui::ViewController*>(v->nextResponder())) return owner->className();
  }
  return "a window";
}

// An alert, action sheet or picker sheet shown in front waits for the user;
// its dimmed backdrop takes the touches that miss it (the whole middle of the
// screen under a bottom sheet). A backdrop with no panel in front waits for
// nothing.
bool panelWaitsInFront() {
  const auto& presenter = ui::AlertPresenter::shared();
  const auto panel = presenter.top();
  const auto window = presenter.window();
  return panel && window && !window->isHidden() && panel->superviewPtr() == window.get() && !panel->isHidden();
}

bool isListCell(const ui::View& view) {
  return dynamic_cast<const ui::TableViewCell*>(&view) || dynamic_cast<const ui::CollectionViewCell*>(&view);
}

bool isList(const ui::View& view) {
  return dynamic_cast<const ui::TableView*>(&view) || dynamic_cast<const ui::CollectionView*>(&view);
}

ui::View* enclosing(const ui::View& view, bool (*is)(const ui::View&)) {
  for (ui::View* v = view.superviewPtr(); v; v = v->superviewPtr()) {
    if (is(*v)) return v;
  }
  return nullptr;
}

// The texts `view` and the views in it show, in the order it holds them,
// apart from `control`'s own.
void gatherTexts(const ui::View& view, const ui::View& control, std::string& out) {
  if (&view == &control || view.isHidden()) return;
  if (const auto text = view.displayedText(); text && !text->empty()) out += (out.empty() ? "" : " | ") + *text;
  for (const auto& subview : view.subviews()) gatherTexts(*subview, control, out);
}

}  // namespace

std::optional<std::string> stuckLoadingLook(const ui::Driver& driver) {
  // A finished or failed message counts itself down and goes; the spinner
  // of a loading look stays until its work ends.
  for (const auto& overlay : driver.findAllOf<ui::ProgressOverlay>()) {
    if (overlay->mode() != ui::ProgressOverlayMode::Indeterminate) continue;
    return "a loading overlay still shows over " + screenNameOf(*overlay) + " (" + ownerName(*overlay) + ")";
  }
  for (const auto& spinner : driver.findAllOf<ui::ActivityIndicatorView>()) {
    if (spinner->isAnimating()) return "a spinner still turns on " + screenNameOf(*spinner);
  }
  return std::nullopt;
}

std::optional<std::string> unansweringScreen(const ui::Driver&, const std::shared_ptr<ui::ViewController>& front) {
  if (!front || panelWaitsInFront()) return std::nullopt;
  const auto view = front->view();
  const std::string name = front->className();
  if (!view->window()) return "the frontmost screen " + name + " is in no window";
  const ui::Rect screen = ui::Screen::main().bounds();
  const ui::Rect shown = view->convertRectToScreen(view->bounds()).intersection(screen);
  if (shown.isEmpty()) return "the frontmost screen " + name + " shows nothing";
  const ui::Point middle = shown.center();
  for (const auto& window : ui::Application::sharedApplication().visibleWindowsTopFirst()) {
    const ui::Point inWindow = window->convertPointFromScreen(middle);
    if (!window->bounds().contains(inWindow)) continue;
    const auto hit = window->hitTest(inWindow, nullptr);
    if (!hit) continue;
    if (hit.get() == view.get() || hit->isDescendantOf(view.get()) || insideWaitingCover(*hit, name) ||
        insideLoadingLook(*hit)) {
      return std::nullopt;
    }
    return "the frontmost screen " + name + " does not answer a tap: " + ownerName(*hit) + " takes it";
  }
  return "the frontmost screen " + name + " does not answer a tap: nothing takes touches in its middle";
}

// Compares what a list shows with what its data source holds now, section
// by section; `shown(s)` and `held(s)` count the rows (or items) of section s,
// and section -1 stands for the count of sections.
std::optional<std::string> countsDiffer(const std::string& list, const std::function<int(int)>& shown,
                                        const std::function<int(int)>& held) {
  if (shown(-1) != held(-1)) {
    return list + " shows " + std::to_string(shown(-1)) + " sections, its data holds " + std::to_string(held(-1));
  }
  for (int s = 0; s < held(-1); ++s) {
    if (shown(s) != held(s)) {
      return list + " shows " + std::to_string(shown(s)) + " rows in section " + std::to_string(s) +
             ", its data holds " + std::to_string(held(s));
    }
  }
  return std::nullopt;
}

std::optional<std::string> staleRows(const ui::Driver& driver) {
  for (const auto& table : driver.findAllOf<ui::TableView>()) {
    const auto source = table->dataSource.lock();
    if (!source) continue;
    auto found = countsDiffer(
        "a table of " + screenNameOf(*table),
        [&](int s) { return s < 0 ? table->numberOfSections() : table->numberOfRowsInSection(s); },
        [&](int s) { return s < 0 ? source->numberOfSectionsInTableView(*table) : source->numberOfRowsInSection(*table, s); });
    if (found) return found;
  }
  for (const auto& grid : driver.findAllOf<ui::CollectionView>()) {
    const auto source = grid->dataSource.lock();
    if (!source) continue;
    auto found = countsDiffer(
        "a grid of " + screenNameOf(*grid),
        [&](int s) { return s < 0 ? grid->numberOfSections() : grid->numberOfItemsInSection(s); },
        [&](int s) { return s < 0 ? source->numberOfSectionsInCollectionView(*grid) : source->numberOfItemsInSection(*grid, s); });
    if (found) return found;
  }
  return std::nullopt;
}

bool changesState(const std::string& operation) {
  static constexpr std::array kChanging = {
      "order/submitOrder", "order/submit",       "ovrameishi/order/create", "webpay/pay/sign",
      "order/orderCancel", "cart/addItem",       "cart/changeItemNum",      "cart/checkItem",
      "cart/uncheckItem",  "cart/checkAllItems", "cart/uncheckAllItems",    "cart/removeItem",
      "cart/removeCheckedItem", "user/addfeedback"};
  const std::string bare = operation.starts_with('/') ? operation.substr(1) : operation;
  return std::find(kChanging.begin(), kChanging.end(), bare) != kChanging.end();
}

bool ActionSource::sameAs(const ActionSource& other) const {
  // Owners compared, not addresses: a view freed since may share an address
  // with a new one.
  const bool sameView = !view.owner_before(other.view) && !other.view.owner_before(view);
  return sameView && part == other.part;
}

std::string ActionSource::describe() const {
  const auto shown = view.lock();
  if (!shown) return part;
  return part.empty() ? shown->className() : shown->className() + " (" + part + ")";
}

ActionSource tapSource(const std::shared_ptr<ui::View>& control, const std::string& label) {
  const ui::View* cell = enclosing(*control, isListCell);
  ui::View* list = cell ? enclosing(*cell, isList) : nullptr;
  std::string shown;
  if (list) gatherTexts(*cell, *control, shown);
  // A cell that shows no text cannot tell one row from another.
  if (shown.empty()) return {control, ""};
  return {list->shared_from_this(), label + " showing " + shown};
}

size_t OncePerTap::begin(ActionSource source, int taps) {
  actions_.push_back({std::move(source), std::max(taps, 1), {}});
  return actions_.size() - 1;
}

std::optional<size_t> OncePerTap::actionOf(size_t index) const {
  if (index >= actionOfRequest_.size()) return std::nullopt;
  return actionOfRequest_[index];
}

std::optional<std::string> OncePerTap::check(size_t action, const std::vector<FaultedRequest>& all, size_t first) {
  auto& by = actions_.at(action);
  // Whether request `before` still ran when request `index` reached the peers.
  const auto ranAt = [&all](size_t before, size_t index) {
    return !all[before].answered || index < all[before].requestsAtReply;
  };
  std::optional<std::string> found;
  for (size_t i = first; i < all.size(); ++i) {
    if (i >= actionOfRequest_.size()) actionOfRequest_.resize(i + 1, action);
    actionOfRequest_[i] = action;
    const auto& request = all[i];
    // A bare request (the request layer's second read of an empty reply)
    // carries nothing that could change state.
    if (request.bare || !changesState(request.operation)) continue;
    if (++by.sent[request.operation] > by.taps && !found) {
      const std::string tapped = by.taps == 1 ? "one tap" : std::to_string(by.taps) + " taps";
      const std::string times = by.taps == 1 ? "once" : std::to_string(by.taps) + " times";
      found = tapped + " on " + by.source.describe() + " sent \"" + request.operation + "\" more than " + times;
    }
    for (const size_t before : changing_) {
      if (!found && all[before].operation == request.operation && ranAt(before, i) &&
          actions_[actionOfRequest_[before]].source.sameAs(by.source)) {
        found = by.source.describe() + " sent \"" + request.operation +
                "\" again while its earlier request was still unanswered";
      }
    }
    changing_.push_back(i);
  }
  return found;
}

std::vector<std::shared_ptr<ui::ViewController>> controllersBelow(const std::shared_ptr<ui::ViewController>& root) {
  std::vector<std::shared_ptr<ui::ViewController>> out;
  std::vector<std::shared_ptr<ui::ViewController>> todo{root};
  while (!todo.empty()) {
    auto controller = todo.back();
    todo.pop_back();
    if (!controller || std::find(out.begin(), out.end(), controller) != out.end()) continue;
    out.push_back(controller);
    if (auto presented = controller->presentedViewController()) todo.push_back(presented);
    for (const auto& child : controller->childViewControllers()) todo.push_back(child);
    if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
      for (const auto& shown : stack->viewControllers()) todo.push_back(shown);
    }
    if (const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
      for (const auto& tab : tabs->viewControllers()) todo.push_back(tab);
    }
  }
  return out;
}

void ScreenWatch::note(const std::vector<std::shared_ptr<ui::ViewController>>& roots) {
  for (const auto& root : roots) {
    for (const auto& controller : controllersBelow(root)) visit(controller);
  }
}

void ScreenWatch::visit(const std::shared_ptr<ui::ViewController>& controller) {
  classes_.insert(controller->className());
  const bool watched = std::any_of(watched_.begin(), watched_.end(),
                                   [&](const auto& weak) { return weak.lock() == controller; });
  if (!watched) watched_.push_back(controller);
}

std::vector<std::string> ScreenWatch::survivors(const std::vector<std::shared_ptr<ui::ViewController>>& kept) const {
  std::vector<std::string> out;
  for (const auto& weak : watched_) {
    const auto controller = weak.lock();
    if (controller && std::find(kept.begin(), kept.end(), controller) == kept.end()) {
      out.push_back(controller->className());
    }
  }
  return out;
}

}  // namespace mirevo::testing

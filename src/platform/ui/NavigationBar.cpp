/*
 * Lays out a navigation bar from its stack of navigation items: the top item's left items or a
 * back button, its right items, and a centred title or title view. setItems stores the stack and
 * asks for layout. layoutSubviews then discards every view it built last time and rebuilds them,
 * pointing items at the bar as their owner whenever the bar is held by a shared_ptr. Bar items
 * become views through viewForItem. Button actions hold only weak references, so the bar's views
 * do not keep the items or the bar alive.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

// A button standing for a bar item (title or image).
class BarItemButton : public Button {
 public:
  // The item is held weakly so the button does not keep the bar item alive.
  explicit BarItemButton(std::weak_ptr<BarButtonItem> item) : Button(ButtonType::System), item_(std::move(item)) {}
  std::weak_ptr<BarButtonItem> item_;
};

}  // namespace

NavigationBar::NavigationBar() {
  // Only the appearance fields that are set override the member defaults.
  const auto& a = Appearance::navigationBar();
  if (a.barTintColor) barTintColor = a.barTintColor;
  if (a.translucent) translucent = *a.translucent;
  if (a.titleTextAttributes) titleTextAttributes = *a.titleTextAttributes;
  if (a.backgroundImage) backgroundImage = a.backgroundImage;
  if (a.tintColor) tintColor = a.tintColor;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
  items_ = std::move(items);
  // Owner links need a weak_ptr to the bar, so a bar not owned by a shared_ptr skips them.
  if (auto top = topItem(); top && !weak_from_this().expired()) top->setOwner(weak_from_this());
  setNeedsLayout();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item, const TextAttributes& base) {
  if (item->customView()) return item->customView();
  auto button = std::make_shared<BarItemButton>(item);
  const TextAttributes attrs = base.mergedWith(item->titleTextAttributes(kControlStateNormal));
  // Without a font in the merged attributes, the size is 17 points, and Done items are bold.
  Font font = attrs.font ? *attrs.font : Font::systemFont(17);
  if (item->style == BarButtonItemStyle::Done && !attrs.font) font = Font::boldSystemFont(17);
  button->titleLabel()->setFont(font);
  if (!item->title().empty()) button->setTitle(item->title());
  if (item->image()) button->setImage(*item->image());
  if (attrs.foregroundColor) button->setTitleColor(*attrs.foregroundColor);
  if (item->tintColor) button->tintColor = item->tintColor;
  button->setEnabled(item->isEnabled());
  button->tag = item->tag;
  std::weak_ptr<BarButtonItem> weak = item;
  button->addAction(
      [weak](Control&) {
        // The action reaches the item through a weak reference and does nothing once the item is
        // gone.
        if (auto i = weak.lock()) i->press();
      },
      kControlEventTouchUpInside);
  button->sizeToFit();
  Rect f = button->frame();
  // A height of at least 30 points keeps small title buttons tall enough to tap.
  f.size.height = std::max(f.size.height, 30.0);
  button->setFrame(f);
  return button;
}

void NavigationBar::clear() {
  // Only views the last layout added are removed; the item's title view is detached, not
  // destroyed.
  for (auto& v : leftViews_) v->removeFromSuperview();
  for (auto& v : rightViews_) v->removeFromSuperview();
  leftViews_.clear();
  rightViews_.clear();
  if (backButton_) backButton_->removeFromSuperview();
  backButton_.reset();
  if (titleLabel_) titleLabel_->removeFromSuperview();
  titleLabel_.reset();
  if (titleView_) titleView_->removeFromSuperview();
  titleView_.reset();
}

void NavigationBar::layoutSubviews() {
  // Every layout rebuilds all item views from the current top item, so changed item properties
  // show on the next layout.
  clear();
  auto top = topItem();
  if (!top) return;
  if (!weak_from_this().expired()) top->setOwner(weak_from_this());
  const Rect b = bounds();
  const double midY = b.height() / 2;
  auto placeRun = [&](const std::vector<std::shared_ptr<BarButtonItem>>& items, bool fromLeft,
                      std::vector<std::shared_ptr<View>>& out) {
    // x is the next free edge: for a left run, where the next item's left side goes; for a right
    // run, where its right side goes.
    double x = fromLeft ? kEdgeMargin : b.width() - kEdgeMargin;
    for (const auto& item : items) {
      if (!item) continue;
      if (item->isSpace()) {
        // A space item moves the cursor by its width, and a negative width pulls the next item
        // closer.
        x += fromLeft ? item->width : -item->width;
        continue;
      }
      if (!weak_from_this().expired()) item->setOwner(weak_from_this());
      // Buttons get an empty base, so the bar's titleTextAttributes never style bar button items.
      auto v = viewForItem(item, {});
      Rect f = v->frame();
      const double w = f.width(), h = f.height();
      // Each view is vertically centred; right-run views are placed with their right edge at x.
      f = {fromLeft ? x : x - w, midY - h / 2, w, h};
      v->setFrame(f);
      addSubview(v);
      out.push_back(v);
      // Example: width 320 with one 50-point right button places it at x 254 and returns 246 as
      // rightEnd.
      x += fromLeft ? w + kItemSpacing : -(w + kItemSpacing);
    }
    return x;
  };
  double leftEnd = kEdgeMargin;
  if (!top->leftBarButtonItems().empty()) {
    leftEnd = placeRun(top->leftBarButtonItems(), true, leftViews_);
  } else if (auto back = backItem(); back && !top->hidesBackButton()) {
    // The title comes from the lower item's back button item, else that item's title, else "Back".
    std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
    if (title.empty()) title = "Back";
    backButton_ = std::make_shared<Button>(ButtonType::System);
    backButton_->setTitle(title);
    backButton_->titleLabel()->setFont(Font::systemFont(17));
    backButton_->accessibilityLabel = "Back";
    std::weak_ptr<NavigationBar> weak =
        weak_from_this().expired() ? std::weak_ptr<NavigationBar>() : std::static_pointer_cast<NavigationBar>(shared_from_this());
    backButton_->addAction(
        [weak](Control&) {
          if (auto bar = weak.lock(); bar && bar->onBack) bar->onBack();
        },
        kControlEventTouchUpInside);
    backButton_->sizeToFit();
    const Rect f = backButton_->frame();
    // The back button sits 8 points from the edge rather than kEdgeMargin, with the same 30-point
    // minimum height.
    backButton_->setFrame({8, midY - std::max(30.0, f.height()) / 2, f.width(), std::max(30.0, f.height())});
    addSubview(backButton_);
    leftEnd = 8 + f.width() + kItemSpacing;
  }
  const double rightEnd = placeRun(top->rightBarButtonItems(), false, rightViews_);
  // The title sits in the middle of the bar, kept clear of the items.
  const double room = std::max(0.0, std::min(b.width() / 2 - leftEnd, rightEnd - b.width() / 2) * 2);
  if (top->titleView()) {
    titleView_ = top->titleView();
    const Rect f = titleView_->frame();
    // A title view keeps its own size and is centred without being limited to room.
    titleView_->setFrame({(b.width() - f.width()) / 2, midY - f.height() / 2, f.width(), f.height()});
    addSubview(titleView_);
  } else if (!top->title().empty()) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setText(top->title());
    titleLabel_->setFont(titleTextAttributes.font ? *titleTextAttributes.font : Font::boldSystemFont(17));
    titleLabel_->setTextColor(titleTextAttributes.foregroundColor ? *titleTextAttributes.foregroundColor : Color::blackColor());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    const Size s = titleLabel_->sizeThatFits({});
    // The label shrinks to room so the centred text never overlaps either run.
    const double w = std::min(s.width, room);
    titleLabel_->setFrame({(b.width() - w) / 2, midY - s.height / 2, w, s.height});
    addSubview(titleLabel_);
  }
}

void NavigationBar::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  // Only an opaque bar adds to the state description.
  if (!translucent) out.push_back("opaque");
}

}  // namespace mirevo::ui

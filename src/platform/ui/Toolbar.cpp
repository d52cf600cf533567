/*
 * Lays out a toolbar's items in one row. setItems only stores the list and asks for layout. Each
 * layout pass removes the previous item views and builds one view per button item through
 * NavigationBar::viewForItem. It then places those views left to right, each centred vertically,
 * with fixed spaces taking their width and flexible spaces sharing what remains.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

namespace mirevo::ui {

Toolbar::Toolbar() = default;

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  items_ = std::move(items);
  setNeedsLayout();
}

void Toolbar::layoutSubviews() {
  // Views from the last pass are dropped first. Spaces left null entries in views_, so the null
  // check skips them.
  for (auto& v : views_) {
    if (v) v->removeFromSuperview();
  }
  views_.clear();
  const Rect b = bounds();
  double fixed = 0;
  int flexible = 0;
  int shown = 0;
  std::vector<std::shared_ptr<View>> made;
  for (const auto& item : items_) {
    // weak_from_this is expired when the toolbar is not held by a shared_ptr, and then each item
    // keeps whatever owner it had.
    if (!weak_from_this().expired()) item->setOwner(weak_from_this());
    if (item->isFlexibleSpace()) {
      ++flexible;
      made.push_back(nullptr);
    } else if (item->isSpace()) {
      fixed += item->width;
      made.push_back(nullptr);
    } else {
      auto v = NavigationBar::viewForItem(item, {});
      fixed += v->frame().width();
      ++shown;
      made.push_back(v);
    }
  }
  // Example: bounds 320 wide, two 40-point buttons and one flexible space. Gaps are 8 and free is
  // 320 - 24 - 80 - 8 = 208, so the flexible space takes 208; two flexible spaces would take 104
  // each.
  const double gaps = shown > 1 ? kItemSpacing * (shown - 1) : 0;
  const double free = std::max(0.0, b.width() - 2 * kEdgeMargin - fixed - gaps);
  const double flex = flexible > 0 ? free / flexible : 0;
  double x = kEdgeMargin;
  bool first = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->isFlexibleSpace()) {
      x += flex;
      continue;
    }
    if (item->isSpace()) {
      x += item->width;
      continue;
    }
    // Spacing goes before every shown view except the first, spaces in between or not, matching
    // the shown - 1 gaps counted above.
    if (!first) x += kItemSpacing;
    first = false;
    auto& v = made[i];
    const Rect f = v->frame();
    v->setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
    addSubview(v);
    x += f.width();
  }
  // made keeps a null at each space's position, so itemViews lines up index by index with items.
  views_ = std::move(made);
}

}  // namespace mirevo::ui

/*
 * Stores what a controller shows in the navigation bar. After each change it asks the bar attached
 * through setOwner to lay out again; with no live owner the change is only stored. The single-item
 * left and right setters go through the list setters.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace mirevo::ui {

void NavigationItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  // The old title view leaves the bar only when a different view replaces it; setting the same
  // view again leaves it in place.
  if (titleView_ && titleView_ != view) titleView_->removeFromSuperview();
  titleView_ = std::move(view);
  changed();
}
std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  std::vector<std::shared_ptr<BarButtonItem>> items;
  // A null item yields an empty list, so the single getter then returns null.
  if (item) items.push_back(std::move(item));
  setLeftBarButtonItems(std::move(items), animated);
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  left_ = std::move(items);
  changed();
}
std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
  return right_.empty() ? nullptr : right_.front();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  std::vector<std::shared_ptr<BarButtonItem>> items;
  if (item) items.push_back(std::move(item));
  setRightBarButtonItems(std::move(items), animated);
}
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  right_ = std::move(items);
  changed();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  back_ = std::move(item);
  changed();
}
void NavigationItem::setHidesBackButton(bool hides, bool) {
  hidesBack_ = hides;
  changed();
}
void NavigationItem::setOwner(std::weak_ptr<View> bar) { owner_ = std::move(bar); }

void NavigationItem::changed() {
  if (auto bar = owner_.lock()) bar->setNeedsLayout();
}

}  // namespace mirevo::ui

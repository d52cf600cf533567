/*
 * Each setter stores its value and then asks the owning view, if it is still alive, to lay out
 * again; a tab bar rebuilds its buttons from the items then.
 */
#include "platform/ui/TabBarItem.h"

#include "platform/ui/View.h"

namespace mirevo::ui {

void TabBarItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}
void TabBarItem::setImage(std::optional<Image> image) {
  image_ = std::move(image);
  changed();
}
void TabBarItem::setSelectedImage(std::optional<Image> image) {
  selectedImage_ = std::move(image);
  changed();
}
void TabBarItem::setBadgeValue(std::string badge) {
  badge_ = std::move(badge);
  changed();
}
void TabBarItem::setTitleTextAttributes(const TextAttributes& attrs, ControlState state) {
  attributes_[state] = attrs;
  changed();
}
TextAttributes TabBarItem::titleTextAttributes(ControlState state) const {
  // Without attributes for the state, empty attributes are returned.
  return valueForState(attributes_, state).value_or(TextAttributes{});
}
void TabBarItem::changed() {
  // With no owner set, or the owner gone, the change is only stored.
  if (auto bar = owner_.lock()) bar->setNeedsLayout();
}

}  // namespace mirevo::ui

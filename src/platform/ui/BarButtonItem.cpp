/*
 * Builds bar items only through shared-pointer factories, because press and change notification
 * rely on weak references. press holds the item alive while its single action runs. Every setter
 * ends in changed, which asks the owning bar, if it still exists, to lay out again.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace mirevo::ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style) {
  auto item = std::make_shared<BarButtonItem>();
  item->title_ = std::move(title);
  item->style = style;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(Image image, BarButtonItemStyle style) {
  auto item = std::make_shared<BarButtonItem>();
  item->image_ = std::move(image);
  item->style = style;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system) {
  auto item = std::make_shared<BarButtonItem>();
  item->system_ = system;
  item->title_ = systemTitle(system);
  // Only Done gets its own style; the other system items keep Plain, and their title comes from
  // systemTitle, which is empty for spaces and icon items.
  if (system == BarButtonSystemItem::Done) item->style = BarButtonItemStyle::Done;
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

std::string BarButtonItem::systemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done: return "Done";
    case BarButtonSystemItem::Cancel: return "Cancel";
    case BarButtonSystemItem::Edit: return "Edit";
    case BarButtonSystemItem::Save: return "Save";
    case BarButtonSystemItem::Add: return "+";
    case BarButtonSystemItem::Undo: return "Undo";
    case BarButtonSystemItem::Redo: return "Redo";
    default: return "";  // spaces, and the system items drawn as icons
  }
}

bool BarButtonItem::isSpace() const {
  return system_ == BarButtonSystemItem::FlexibleSpace || system_ == BarButtonSystemItem::FixedSpace;
}

void BarButtonItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}
void BarButtonItem::setImage(std::optional<Image> image) {
  image_ = std::move(image);
  changed();
}
void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
  customView_ = std::move(view);
  changed();
}
void BarButtonItem::setTitleTextAttributes(const TextAttributes& attrs, ControlState state) {
  titleAttributes_[state] = attrs;
  changed();
}
TextAttributes BarButtonItem::titleTextAttributes(ControlState state) const {
  // A state with nothing found yields empty TextAttributes rather than no value.
  return valueForState(titleAttributes_, state).value_or(TextAttributes{});
}

void BarButtonItem::press() {
  if (!enabled_) return;
  // Holds a strong reference for the send, so an action that drops the last other owner cannot
  // destroy the item mid-call; for an item not owned by a shared_ptr, `keep` is simply empty.
  auto keep = weak_from_this().lock();
  // Key 1 is the one every setTarget and setAction registers under.
  actions_.send(1, *this);
}

void BarButtonItem::changed() {
  if (auto bar = owner_.lock()) bar->setNeedsLayout();
}

}  // namespace mirevo::ui

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Image.h"
#include "platform/ui/TargetAction.h"

namespace mirevo::ui {

class View;

enum class BarButtonSystemItem {
  Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action, Organize,
  Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind, FastForward, Undo, Redo
};
enum class BarButtonItemStyle { Plain, Bordered, Done };

// An item of a navigation bar or a toolbar: a title, an image, a system item
// (spaces included) or a view of the caller's, with one target-action pair.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain);
  static std::shared_ptr<BarButtonItem> withImage(Image image, BarButtonItemStyle style = BarButtonItemStyle::Plain);
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item);
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);
  BarButtonItemStyle style = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem() const { return system_; }
  double width = 0;  // of a fixed space; 0 lets the bar decide
  int tag = 0;
  std::optional<Color> tintColor;
  void setTitleTextAttributes(const TextAttributes& attrs, ControlState state);
  TextAttributes titleTextAttributes(ControlState state) const;

  bool isSpace() const;
  bool isFlexibleSpace() const { return system_ == BarButtonSystemItem::FlexibleSpace; }

  // The one target-action pair (replacing the previous one).
  template <class P, class T>
  void setTarget(const std::shared_ptr<P>& target, void (T::*method)()) {
    actions_.clear();
    actions_.add(target, method, 1);
  }
  template <class P, class T, class S>
  void setTarget(const std::shared_ptr<P>& target, void (T::*method)(S&)) {
    actions_.clear();
    actions_.add(target, method, 1);
  }
  void setAction(std::function<void(BarButtonItem&)> action) {
    actions_.clear();
    if (action) actions_.add(std::move(action), 1);
  }
  bool hasAction() const { return !actions_.empty(); }
  // A tap on the item's button: sends the action when enabled.
  void press();

  // The bar showing the item is told of changes.
  void setOwner(std::weak_ptr<View> bar) { owner_ = std::move(bar); }

  // The text a system item shows ("Done", "Cancel"…); empty for spaces.
  static std::string systemTitle(BarButtonSystemItem item);

 private:
  void changed();
  std::string title_;
  std::optional<Image> image_;
  bool enabled_ = true;
  std::shared_ptr<View> customView_;
  std::optional<BarButtonSystemItem> system_;
  std::map<unsigned, TextAttributes> titleAttributes_;
  ActionList<BarButtonItem> actions_;
  std::weak_ptr<View> owner_;
};

}  // namespace mirevo::ui

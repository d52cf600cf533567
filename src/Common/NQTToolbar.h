#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

namespace mirevo {

// The bar above the keyboard on the form screens. It stands in as the
// delegate of every listed field (passing each call on to the delegate the
// field had before), shows a "完成" button that closes the keyboard, shrinks
// the form's scroll view above the keyboard and scrolls the field being
// edited into view.
//
// The fields keep the bar as their accessory view, so the bar holds the
// fields, their former delegates and the scroll view weakly: neither side
// keeps the other alive.
class NQTToolbar : public ui::Toolbar, public ui::TextFieldDelegate, public ui::TextViewDelegate {
 public:
  static constexpr double kDefaultWidth = 320;
  static constexpr const char* kDoneTitle = "完成";

  // A bar of frame (0, 0, 320, 44) in the default style.
  static std::shared_ptr<NQTToolbar> defaultToolbar();
  static std::shared_ptr<NQTToolbar> make(const ui::Rect& frame);
  ~NQTToolbar() override;

  // The fields in tab order: text fields and text views.
  std::vector<std::shared_ptr<ui::View>> inputFields() const;
  // Records each field's delegate (none when it had none or had this bar),
  // then becomes its delegate and its accessory view.
  void setInputFields(const std::vector<std::shared_ptr<ui::View>>& fields);

  std::shared_ptr<ui::ScrollView> mainScrollView() const { return mainScrollView_.lock(); }
  void setMainScrollView(const std::shared_ptr<ui::ScrollView>& scrollView) {
    mainScrollView_ = scrollView;
  }

  const std::optional<ui::Color>& navigationButtonsTintColor() const { return tint_; }
  void setNavigationButtonsTintColor(std::optional<ui::Color> color);

  bool shouldHideNavigationButtons = false;
  bool shouldReturnActivated() const { return shouldReturnActivated_; }
  // Stores the flag and rebuilds the items.
  void setShouldReturnActivated(bool activated);

  std::shared_ptr<ui::BarButtonItem> barButtonItemPrevious;
  std::shared_ptr<ui::BarButtonItem> barButtonItemNext;
  std::shared_ptr<ui::BarButtonItem> barButtonItemSpace;
  std::shared_ptr<ui::BarButtonItem> barButtonItemDone;
  // The keyboard's end frame in the scroll view's superview, from the last
  // keyboard change.
  ui::Rect keyboardFrame;

  void barButtonItemDoneTouchUpInside();
  void barButtonItemPreviousTouchUpInside();
  void barButtonItemNextTouchUpInside();
  // Scrolls the form's scroll view to the rectangle, cut at the keyboard's
  // top; nothing without a scroll view.
  void scrollRectToVisible(ui::Rect rect, bool animated);

  // --- forwarded text-field operations
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  void textFieldDidBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldEndEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                    const std::string& replacement) override;
  std::optional<bool> textFieldShouldClear(ui::TextField& field) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
  // --- forwarded text-view operations
  std::optional<bool> textViewShouldBeginEditing(ui::TextView& view) override;
  void textViewDidBeginEditing(ui::TextView& view) override;
  std::optional<bool> textViewShouldEndEditing(ui::TextView& view) override;
  void textViewDidEndEditing(ui::TextView& view) override;
  std::optional<bool> shouldChangeTextInRange(ui::TextView& view, ui::Range range,
                                              const std::string& replacement) override;
  void textViewDidChange(ui::TextView& view) override;
  void textViewDidChangeSelection(ui::TextView& view) override;

  void keyboardWillChangeFrame(const sys::Notification& notification);

 private:
  struct PrivateTag {};

 public:
  NQTToolbar(PrivateTag, const ui::Rect& frame);

 private:
  // The delegate a field had before; both empty for none.
  struct FormerDelegate {
    std::weak_ptr<ui::TextFieldDelegate> field;
    std::weak_ptr<ui::TextViewDelegate> view;
  };
  void setUp();
  void rebuildItems();
  // The index of a listed field, none for another view.
  std::optional<size_t> indexOf(const ui::View& field) const;
  std::shared_ptr<ui::TextFieldDelegate> formerDelegate(const ui::TextField& field) const;
  std::shared_ptr<ui::TextViewDelegate> formerDelegate(const ui::TextView& view) const;
  void scrollFieldIntoView(const ui::View& field);
  // The listed field being edited, if any.
  std::optional<size_t> editedIndex() const;
  void resignAllFields();

  std::vector<std::weak_ptr<ui::View>> inputFields_;
  std::vector<FormerDelegate> inputFieldsDelegates_;
  std::weak_ptr<ui::ScrollView> mainScrollView_;
  std::optional<ui::Color> tint_;
  bool shouldReturnActivated_ = false;
  sys::ScopedObserver keyboardObserver_;
};

}  // namespace mirevo

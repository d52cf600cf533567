/*
 * Declares the quantity stepper view and the interface that hears its two buttons. The stepper
 * keeps the count text its owner last set and exposes its parts for layout. Taps go through a weak
 * delegate, so the stepper never owns its listener.
 */
#pragma once

#include <memory>
#include <string>

#include "Common/UIButtonEnlargeTouchArea.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// Hears the stepper's two buttons.
class AddDeleteViewDelete {
 public:
  virtual ~AddDeleteViewDelete() = default;
  // Called on a plus tap. The stepper's text is unchanged until the listener calls `setTitle`.
  virtual void clickedAddButton() = 0;
  virtual void clickedDeleteButton() = 0;
};

// The quantity stepper: minus, the count, plus. It never changes its count
// itself; its owner decides.
class AddDeleteView : public ui::View {
 public:
  // Default image names; the pressed images are passed separately in `build`.
  static constexpr const char* kMinusImage = "subtraction.png";
  static constexpr const char* kPlusImage = "plus.png";

  explicit AddDeleteView(const ui::Rect& frame);
  static std::shared_ptr<AddDeleteView> make(const ui::Rect& frame);

  // Returns the last text passed to `setTitle`, which `CarPackDescribeView` parses as its count.
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  // Held weakly, so a released listener silently stops receiving taps.
  std::weak_ptr<AddDeleteViewDelete> delegate;

  const std::shared_ptr<UIButtonEnlargeTouchArea>& minusButton() const { return minus_; }
  const std::shared_ptr<UIButtonEnlargeTouchArea>& plusButton() const { return plus_; }
  const std::shared_ptr<ui::Label>& numLabel() const { return numLabel_; }

  // Public so the buttons can target them; each only notifies the delegate.
  void addDown();
  void deleteDown();

 private:
  // Creates and registers the subviews; `make` calls it once after construction.
  void build();
  std::string title_;
  std::shared_ptr<UIButtonEnlargeTouchArea> minus_;
  std::shared_ptr<UIButtonEnlargeTouchArea> plus_;
  std::shared_ptr<ui::Label> numLabel_;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace mirevo {

// The panel in which one goods line's remark is written: "备注", a text view
// of up to 30 UTF-16 units without emoji, the close button (posts
// "hideRemarkView") and "保存" (posts "confirmRemark").
class RemarkAnimationView : public ui::View {
 public:
  static constexpr const char* kHideRemarkViewNotification = "hideRemarkView";
  static constexpr const char* kConfirmRemarkNotification = "confirmRemark";
  static constexpr const char* kPlaceholder = "限30字以内";

  explicit RemarkAnimationView(const ui::Rect& frame);

  std::shared_ptr<ui::Label> titleLabel;
  std::shared_ptr<ui::Button> closeButton;
  std::shared_ptr<ui::Button> confirmButton;
  std::shared_ptr<ui::TextView> remarkTextView;

  static void closeButtonClicked();
  static void confirmButtonClicked();
  std::string getRemark() const { return remarkTextView->text(); }
  // Sets the text as it is: the length rule waits for the user's next change.
  void setRemark(const std::string& remark) { remarkTextView->setText(remark); }

 private:
  class TextDelegate;
  std::shared_ptr<TextDelegate> textDelegate_;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mirevo {

// The checkout's order remark row "订单备注": up to 30 UTF-16 units, no emoji.
class SettlementRemarkView : public ui::View {
 public:
  static constexpr const char* kPlaceholder = "请输入对商品的特殊需求";

  SettlementRemarkView();
  explicit SettlementRemarkView(const ui::Rect& frame);

  std::string getRemark() const { return remarkTextField_->text(); }
  // The length rule, after each change the user makes.
  static void textFiledEditChanged(ui::TextField& field);
  const std::shared_ptr<ui::TextField>& remarkTextField() const { return remarkTextField_; }

 private:
  class FieldDelegate;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
  std::shared_ptr<ui::TextField> remarkTextField_;
  sys::ScopedObserver changeObserver_;
};

}  // namespace mirevo

#pragma once

#include <memory>

#include "Classes/Settlement/GiftModel.h"
#include "Common/QZCheckBox.h"
#include "Common/QZContentItem.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/Label.h"

namespace mirevo {

// One gift card tile: applied or not, face value, card number, balance and
// expiry. A tap anywhere on the tile goes to its item delegate.
class GiftGridView : public QZContentItem {
 public:
  static std::shared_ptr<GiftGridView> initWithFrame(const ui::Rect& frame);

  void setGift(const std::shared_ptr<GiftModel>& gift);
  const std::shared_ptr<GiftModel>& gift() const { return gift_; }

  std::shared_ptr<QZCheckBox> checkBox;
  const std::shared_ptr<ui::Label>& titleLabel() const { return lblTitle_; }
  const std::shared_ptr<ui::Label>& cardNoLabel() const { return lblCardNo_; }
  const std::shared_ptr<QZPriceLabel>& leaveMoneyLabel() const { return lblLeaveMoney_; }
  const std::shared_ptr<ui::Label>& endTimeLabel() const { return lblEndTime_; }

 private:
  using QZContentItem::QZContentItem;
  void build();

  std::shared_ptr<GiftModel> gift_;
  std::shared_ptr<ui::Label> lblTitle_;
  std::shared_ptr<ui::Label> lblCardNo_;
  std::shared_ptr<QZPriceLabel> lblLeaveMoney_;
  std::shared_ptr<ui::Label> lblEndTime_;
};

}  // namespace mirevo

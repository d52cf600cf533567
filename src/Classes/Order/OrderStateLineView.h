#pragma once

#include <array>
#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The compact progress line of an order list row: up to four dots joined
// by lines, with captions from the track list, or one line of text for a
// cancelled, locked or unknown order. Every call sets every element from
// the order given, so a reused line keeps nothing of an earlier order.
class OrderStateLineView : public ui::View {
 public:
  explicit OrderStateLineView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);

  // The tips line for a negative track.
  static std::string tipsText(const OrderInfoModel& model);

  std::array<std::shared_ptr<ui::ImageView>, 4> stateImgViews;
  std::array<std::shared_ptr<ui::Label>, 4> stateLabels;
  // lineViews[i] joins dot i to dot i + 1.
  std::array<std::shared_ptr<ui::ImageView>, 3> lineViews;
  std::shared_ptr<ui::Label> tipsLabel;
};

}  // namespace mirevo

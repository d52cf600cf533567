#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace mirevo {

// The one-line row of the order confirmation that opens the assets page.
class QzAssetsView : public ui::View {
 public:
  static constexpr const char* kText = "使用优惠券、Korvo券、Korvo卡";

  static std::shared_ptr<QzAssetsView> initWithFrame(const ui::Rect& frame);
  // Pushes the assets page over the screen that shows the row; the order
  // confirmation screen hears when it leaves.
  void gotoAcion();

 private:
  using ui::View::View;
  void build();
};

}  // namespace mirevo

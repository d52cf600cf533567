#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// A channel tile: a 60-point icon button with its name and a count below.
class HomeItemView : public ui::View {
 public:
  static constexpr double kIconSize = 60;
  static constexpr double kLabelHeight = 20;

  explicit HomeItemView(const ui::Rect& frame);

  std::shared_ptr<ui::Button> iconButton;
  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> countLabel;
};

}  // namespace mirevo

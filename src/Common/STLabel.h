#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace mirevo {

// A label that can strike its text through (an old price beside the new).
class STLabel : public ui::Label {
 public:
  using ui::Label::Label;

  bool isStrikeThrough() const { return isStrikeThrough_; }
  void setIsStrikeThrough(bool on);
  const std::optional<ui::Color>& lineColor() const { return lineColor_; }
  void setLineColor(std::optional<ui::Color> color);

  void drawRect(const ui::Rect& rect) override;

 private:
  bool isStrikeThrough_ = false;
  std::optional<ui::Color> lineColor_;
};

}  // namespace mirevo

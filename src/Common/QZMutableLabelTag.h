#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace mirevo {

// A read-only block of text that takes the height of its text.
class QZMutableLabelTag : public ui::View {
 public:
  static constexpr double kFontSize = 14;

  explicit QZMutableLabelTag(const ui::Rect& frame = {});

  // Nothing for a missing text.
  void setValue(const std::optional<std::string>& text);
  void setValue(const std::optional<std::string>& text, float width);
  void setValueOffset10Y(const std::optional<std::string>& text);
  std::string getValue() const { return label->text(); }

  std::shared_ptr<ui::TextView> label;

 private:
  void takeHeight(double height);
};

}  // namespace mirevo

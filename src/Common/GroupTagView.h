#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// Hears a tap on a tag, with the tag's text.
class GroupTagViewDelegate {
 public:
  virtual ~GroupTagViewDelegate() = default;
  virtual void tagTapEvents(const std::string& text) { (void)text; }
};

// A small tag: one line of coloured text in a white-bordered rounded box,
// 20 points high and sized to its text; the owner places it by its origin.
class GroupTagView : public ui::View {
 public:
  static constexpr double kHeight = 20;
  static constexpr double kFontSize = 12;

  using ui::View::View;
  static std::shared_ptr<GroupTagView> initWithText(const std::string& text, const ui::Color& color);

  std::weak_ptr<GroupTagViewDelegate> delegate;
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  void labelTapEvent();

 private:
  std::shared_ptr<ui::Label> label_;
};

}  // namespace mirevo

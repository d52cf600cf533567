#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

class QZCheckBox;

// Hears every toggle of a check box; an empty slot does not answer, and a
// box without an answering delegate does not toggle.
class QZCheckBoxDelegate {
 public:
  virtual ~QZCheckBoxDelegate() = default;
  std::function<void(QZCheckBox& box, bool checked)> checkView;
};

// A check box: an icon (unchecked or checked image) with a title to its
// right, sized to the title, toggled by a tap. Used by the order
// confirmation pages.
class QZCheckBox : public ui::View {
 public:
  static constexpr double kIconSide = 32;
  static constexpr double kTitleGap = 5;
  static constexpr double kTitleMaxWidth = 240;
  static constexpr double kTitleMaxHeight = 1000;
  static constexpr double kTitleFontSize = 14;

  // The box at the top-left corner, sized to its title.
  static std::shared_ptr<QZCheckBox> initWithTitle(const std::string& title);
  QZCheckBox();

  bool checked() const { return checked_; }
  // Shows the state at the next layout; the delegate is not told.
  void setChecked(bool checked);
  bool enabled = true;
  const std::string& title() const { return title_; }
  // Sets the text, sizes the label and the box, and moves the box back to
  // its superview's top-left corner.
  void setTitle(const std::string& title);
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  ui::Image unCheckImg;
  ui::Image checkImg;
  std::weak_ptr<QZCheckBoxDelegate> delegate;

  void setFrame(const ui::Rect& frame) override;
  void setCheckInonUpImg(const ui::Image& up, const ui::Image& down);
  // The same, and the icon becomes a square of `side` where it stands.
  void setCheckInonUpImg(const ui::Image& up, const ui::Image& down, double side);
  // Radio-button images; a group's exclusivity is the delegate's work.
  void transToRadio();

  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }

  void layoutSubviews() override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
  bool actsOnTouchAt(ui::Point) const override { return enabled; }

 private:
  void build(const std::string& title);

  bool checked_ = false;
  std::string title_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::ImageView> iconView_;
};

}  // namespace mirevo

/*
 * Implements a check box: an icon and a bold, wrapping title side by side. setTitle measures the
 * title and sizes the control to fit. layoutSubviews centres both parts vertically and picks the
 * icon from the checked state. A finished touch toggles the state and reports it to the delegate.
 * Changes to state, images or frame only request a layout, so the icon updates on the next layout
 * pass.
 */
#include "Common/QZCheckBox.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

std::shared_ptr<QZCheckBox> QZCheckBox::initWithTitle(const std::string& title) {
  auto box = std::make_shared<QZCheckBox>();
  box->build(title);
  return box;
}

QZCheckBox::QZCheckBox() : ui::View(ui::Rect{}) {}

void QZCheckBox::build(const std::string& title) {
  setBackgroundColor(ui::Color::clearColor());
  unCheckImg = ui::Image::named("com_kit_checkbox_uncheck");
  checkImg = ui::Image::named("com_kit_checkbox_partcheck");
  iconView_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kIconSide, kIconSide});
  iconView_->setImage(unCheckImg);
  iconView_->contentMode = ui::ContentMode::Center;
  iconView_->userInteractionEnabled = true;
  addSubview(iconView_);
  titleLabel_ = std::make_shared<ui::Label>(ui::Rect{});
  titleLabel_->setText(title);
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setFont(ui::Font::boldSystemFont(kTitleFontSize));
  titleLabel_->setNumberOfLines(0);
  addSubview(titleLabel_);
  enabled = true;
  setTitle(title);
}

void QZCheckBox::setChecked(bool checkedIn) {
  checked_ = checkedIn;
  setNeedsLayout();
}

void QZCheckBox::setTitle(const std::string& title) {
  const double iconHeight = iconView_->height();
  titleLabel_->setText(title);
  const ui::Size measured = ui::TextMetrics::boundingSize(title, titleLabel_->font(),
                                                          {kTitleMaxWidth, kTitleMaxHeight});
  // Measured sizes come back in whole points, as the platform gives them.
  const ui::Size label{std::ceil(measured.width), std::ceil(measured.height)};
  titleLabel_->setFrame({iconView_->right() + kTitleGap, 0, label.width, label.height});
  // The control is at least as tall as the icon, so a one-line title never makes it shorter than
  // the icon.
  const double height = std::max(label.height, iconHeight);
  title_ = title;
  // The width is icon, gap and label together. The origin is reset to 0,0, so a caller positions
  // the box after setting its title.
  setFrame({0, 0, iconView_->width() + label.width + kTitleGap, height});
}

void QZCheckBox::setFrame(const ui::Rect& frame) {
  ui::View::setFrame(frame);
  setNeedsLayout();
}

void QZCheckBox::setCheckInonUpImg(const ui::Image& up, const ui::Image& down) {
  unCheckImg = up;
  checkImg = down;
  setNeedsLayout();
}

void QZCheckBox::setCheckInonUpImg(const ui::Image& up, const ui::Image& down, double side) {
  setCheckInonUpImg(up, down);
  // Keeps the icon's origin and changes only its side length.
  iconView_->setFrame({iconView_->left(), iconView_->top(), side, side});
}

void QZCheckBox::transToRadio() {
  setCheckInonUpImg(ui::Image::named("com_kit_radiobox_default"), ui::Image::named("com_kit_radiobox_radioed"));
}

void QZCheckBox::layoutSubviews() {
  const double height = bounds().size.height;
  for (const auto& part : {std::static_pointer_cast<ui::View>(iconView_), std::static_pointer_cast<ui::View>(titleLabel_)}) {
    // Each part keeps its x, and its y centres it: a 20-point part in a 30-point box gets (30 -
    // 20) / 2 = 5.
    part->setFrame({part->left(), (height - part->height()) / 2, part->width(), part->height()});
  }
  iconView_->setImage(checked_ ? checkImg : unCheckImg);
}

void QZCheckBox::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
  ui::View::touchesEnded(touches, event);
  // A disabled box, a lost delegate or one without checkView leaves the state untouched, so the
  // shown state never changes without being reported.
  if (!enabled) return;
  const auto receiver = delegate.lock();
  if (!receiver || !receiver->checkView) return;
  setChecked(!checked_);
  receiver->checkView(*this, checked_);
}

}  // namespace mirevo

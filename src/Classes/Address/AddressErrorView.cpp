/*
 * Builds the address placeholder: a 238×153 picture centred near the top and a wrapping, centred
 * message 52 points below it, both starting with their defaults. setErrorText skips a repeat of
 * the last text given. setImgStr skips a repeat of the last picture name, and otherwise replaces
 * the picture with a smaller square centred across the view.
 */
#include "Classes/Address/AddressErrorView.h"

#include "Classes/Address/AddressLooks.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

AddressErrorView::AddressErrorView(const ui::Rect& frame) : ui::View(frame) {
  // Centred across the frame: x is width/2 − 119, half of the 238-point width.
  errorImgView_ = std::make_shared<ui::ImageView>(ui::Rect{frame.width() / 2 - 119, 46, 238, 153});
  errorImgView_->setImage(ui::Image::named(kDefaultImage));
  addSubview(errorImgView_);
  messageLabel_ = std::make_shared<ui::Label>(
      ui::Rect{50, errorImgView_->bottom() + 52, screenWidth() - 100, 200});
  messageLabel_->setBackgroundColor(ui::Color::clearColor());
  messageLabel_->setTextColor(ui::Color::rgb255(210, 201, 182));
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setTextAlignment(ui::TextAlignment::Center);
  messageLabel_->setText(kDefaultMessage);
  addSubview(messageLabel_);
}

void AddressErrorView::setErrorText(const std::optional<std::string>& text) {
  // textGiven_ makes the first call take effect even when it passes none. None equals the initial
  // errorText_, so the check would otherwise skip it and the default message would stay.
  if (textGiven_ && text == errorText_) return;
  textGiven_ = true;
  errorText_ = text;
  // None shows an empty message.
  messageLabel_->setText(text.value_or(""));
}

void AddressErrorView::setImgStr(const std::optional<std::string>& name) {
  // A name of none is never skipped: it resets the frame and clears the picture on every call.
  if (name && name == imgStr_) return;
  const double side = AddressLooks::scaled(100);
  errorImgView_->setFrame({0, 150, side, side});
  errorImgView_->setCenter({center().x, errorImgView_->center().y});
  imgStr_ = name;
  errorImgView_->setImage(name ? std::optional<ui::Image>(ui::Image::named(*name)) : std::nullopt);
}

}  // namespace mirevo

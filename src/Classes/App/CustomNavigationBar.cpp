/*
 * Builds a screen-wide navigation bar in code. The constructor sizes it and places a centred title
 * label and two image buttons, using metrics chosen by the system version. make() then wires the
 * buttons to the weakly held delegate. Only a bar from make() has its buttons wired, since the
 * targets need the bar's shared pointer, which the constructor does not have.
 */
#include "Classes/App/CustomNavigationBar.h"

#include <cstdlib>

#include "Common/CommonUtilityTable.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

std::shared_ptr<ui::Button> barButton(double x, double top) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  // 36 by 32, six points below the content top, so centred in a 44-point row.
  button->setFrame({x, top + 6, 36, 32});
  button->setImage(ui::Image::named("actions_back_default"));
  button->setImage(ui::Image::named("actions_back_pressed"), ui::kControlStateHighlighted);
  return button;
}

}  // namespace

CustomNavigationBar::Metrics CustomNavigationBar::metricsForSystemVersion(double systemVersion) {
  // Example: 7.1 gives 64 and 20; a version string that is no number reads as 0 and gives 44 and
  // 0.
  return systemVersion >= 7.0 ? Metrics{64, 20} : Metrics{44, 0};
}

std::shared_ptr<CustomNavigationBar> CustomNavigationBar::make() {
  return make({0, 0, ui::Screen::main().bounds().size.width, 44});
}

std::shared_ptr<CustomNavigationBar> CustomNavigationBar::make(const ui::Rect& frame) {
  auto bar = std::make_shared<CustomNavigationBar>(frame);
  bar->backButton->addTarget(bar, &CustomNavigationBar::clickedBackButton,
                             ui::kControlEventTouchUpInside);
  bar->rightButton->addTarget(bar, &CustomNavigationBar::clickedRightButton,
                              ui::kControlEventTouchUpInside);
  return bar;
}

CustomNavigationBar::CustomNavigationBar(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::rgb255(244, 61, 64));
  const auto metrics = metricsForSystemVersion(
      std::strtod(commonUtilityTable.systemVersionString().c_str(), nullptr));
  const double width = ui::Screen::main().bounds().size.width;
  // Overrides the frame passed in: the bar is always screen-wide and as high as the metrics say.
  setFrame({0, 0, width, metrics.height});

  titleLabel_ = std::make_shared<ui::Label>(ui::Rect{0, metrics.contentTop, width, 44});
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setTextColor(ui::Color::whiteColor());
  titleLabel_->setFont(ui::Font::boldSystemFont(18));
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(titleLabel_);

  backButton = barButton(5, metrics.contentTop);
  addSubview(backButton);
  // Five points in from the right edge, mirroring the back button; on a 320-point screen it sits
  // at 279.
  rightButton = barButton(width - 41, metrics.contentTop);
  rightButton->setHidden(true);
  addSubview(rightButton);
}

void CustomNavigationBar::setTitle(std::string title) {
  titleLabel_->setText(title);
  title_ = std::move(title);
}

void CustomNavigationBar::clickedBackButton() {
  // Nothing happens when no delegate is set or it has gone.
  if (auto listener = delegate.lock()) listener->clickedNavigationBarBackButton();
}

void CustomNavigationBar::clickedRightButton() {
  if (auto listener = delegate.lock()) listener->clickedNavigationBarRightButton();
}

}  // namespace mirevo

/*
 * Builds and drives the no-network overlay. The constructor lays out the picture, prompt and
 * reload button scaled to the screen width, and addHiddenTo attaches a hidden instance to a page.
 * canShow asks the reachability monitor about the probe host, and show raises the overlay above
 * its siblings. The reload button only flashes the background.
 */
#include "Common/OutNetBgView.h"

#include "Common/UIColorQZCategory.h"
#include "platform/sys/Reachability.h"
#include "platform/ui/Screen.h"

namespace mirevo {

std::shared_ptr<OutNetBgView> OutNetBgView::addHiddenTo(ui::View& page, double top, double shorter) {
  const ui::Rect screen = ui::Screen::main().bounds();
  // On a 568-point-tall screen, with top 64 and shorter 113, the page is 455 points tall and
  // starts 64 points down.
  auto outNet = std::make_shared<OutNetBgView>(ui::Rect{0, top, screen.width(), screen.height() - shorter});
  page.addSubview(outNet);
  return outNet;
}

OutNetBgView::OutNetBgView(const ui::Rect& frame) : View(frame) {
  const double w = ui::Screen::main().bounds().width();
  // Positions are laid out for a 320-point-wide screen and scaled. At width 320, s is 1 and the
  // picture's x is (320 - 116) / 2 = 102.
  const double s = w / 320;
  setBackgroundColor(backgroundTint());
  setHidden(true);

  picture_ = std::make_shared<ui::ImageView>(ui::Rect{(w - 116 * s) / 2, 40 * s, 116 * s, 146 * s});
  picture_->setImage(ui::Image::named(kPicture));
  addSubview(picture_);

  prompt_ = std::make_shared<ui::Label>(ui::Rect{0, 260 * s, w, 30});
  prompt_->setText(kPrompt);
  prompt_->setTextAlignment(ui::TextAlignment::Center);
  prompt_->setTextColor(textTint());
  addSubview(prompt_);

  button_ = std::make_shared<ui::Button>(ui::Rect{(w - 150 * s) / 2, 300 * s, 150 * s, 30 * s}, ui::ButtonType::System);
  button_->setBackgroundColor(ui::Color::clearColor());
  button_->layer().cornerRadius = 5;
  button_->layer().borderWidth = 1;
  button_->layer().borderColor = UIColorQZCategory::colorWithHex("#7F7359");
  button_->clipsToBounds = true;
  button_->setTitle(std::string(kReloadTitle), ui::kControlStateNormal);
  button_->setTitleColor(textTint(), ui::kControlStateNormal);
  // The page is the button's superview while the button can be tapped.
  button_->addAction(
      [](ui::Control& sender) {
        // The page is found through the superview instead of being captured, so the action holds
        // no reference to it.
        if (auto* page = dynamic_cast<OutNetBgView*>(sender.superviewPtr())) page->netRefreshDown();
      },
      ui::kControlEventTouchUpInside);
  addSubview(button_);
}

bool OutNetBgView::canShow() const {
  const auto monitor = sys::Reachability::reachabilityWithHostName(kOutNetProbeHost.value());
  return monitor->currentReachabilityStatus() == sys::NetworkStatus::NotReachable;
}

void OutNetBgView::show() {
  if (auto* parent = superviewPtr()) parent->bringSubviewToFront(this);
  setHidden(false);
}

void OutNetBgView::netRefreshDown() {
  View::animate(
      kFlashDuration, [this] { setBackgroundColor(ui::Color::brownColor()); },
      [weak = weakSelf<OutNetBgView>()](bool) {
        auto self = weak.lock();
        if (!self) return;
        View::animate(kFlashDuration, [&self] { self->setBackgroundColor(backgroundTint()); });
      });
}

}  // namespace mirevo

/*
 * Builds a tappable row: a custom button covering the row carries the caption and an arrow, and a
 * tap pushes the assets page. The page gets the order confirmation screen as its delegate only
 * when the row is shown on that screen.
 */
#include "Classes/Settlement/QzAssetsView.h"

#include "Classes/Settlement/MyQzAssetsVC.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

std::shared_ptr<QzAssetsView> QzAssetsView::initWithFrame(const ui::Rect& frame) {
  auto view = std::shared_ptr<QzAssetsView>(new QzAssetsView(frame));
  view->build();
  return view;
}

void QzAssetsView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  // The button takes the row's bounds at build time, which makes the whole row the tap target.
  button->setFrame(bounds());
  button->addAction(
      [weak = weakSelf<QzAssetsView>()](ui::Control&) {
        // The row is captured weakly, so the button's action does not keep the row alive.
        if (auto row = weak.lock()) row->gotoAcion();
      },
      ui::kControlEventTouchUpInside);
  auto label = SettlementLooks::label({9, 10, 200, 20}, 14, "#666666");
  label->setText(kText);
  button->addSubview(label);
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{294, 8, 22, 22});
  arrow->setImage(ui::Image::named("com_lable_arrow_goto"));
  arrow->contentMode = ui::ContentMode::ScaleAspectFit;
  button->addSubview(arrow);
  addSubview(button);
}

void QzAssetsView::gotoAcion() {
  auto page = std::make_shared<MyQzAssetsVC>();
  const auto screen = viewController();
  // On any other screen, the page is pushed with no delegate.
  if (auto confirmation = std::dynamic_pointer_cast<OrderManagementVC>(screen)) {
    page->delegate = std::static_pointer_cast<MyQzAssetsDelegate>(confirmation);
  }
  // With no screen or no navigation controller, the tap does nothing.
  if (screen && screen->navigationController()) screen->navigationController()->pushViewController(page, true);
}

}  // namespace mirevo

/*
 * Gives the settlement sub-pages a shared base: viewDidLoad builds a transparent content view and
 * makes this controller its data source. The content view then asks it for the section count and
 * each section view, both read from subviews_, which the pages fill. It also asks for a separator,
 * and every section gets the same clear gap view. On newer systems a custom back button pops the
 * page off its navigation stack.
 */
#include "Classes/Settlement/OrderSubViewController.h"

#include "Common/CommonUtilityTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace mirevo {

OrderSubViewController::~OrderSubViewController() {
  subviews_.clear();
  // Clears the content view's data-source link so it no longer points at this controller once the
  // controller is gone.
  if (contentView_) contentView_->dataSource.reset();
}

void OrderSubViewController::viewDidLoad() {
  if (commonUtilityTable.systemVersionTimesTen() >= 70) addBackButton();
  const auto screen = ui::Screen::main().bounds();
  // The content view is as wide as the screen and 64 points shorter than it.
  contentView_ = std::make_shared<QZContentView>(ui::Rect{0, 0, screen.width(), screen.height() - 64});
  contentView_->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  contentView_->setBackgroundColor(ui::Color::clearColor());
  contentView_->setHeadMargin(kHeadMargin);
  // The controller registers itself, so numberOfSectionsInConentView and contentViewSectionAtIndex
  // decide what the content view shows.
  contentView_->dataSource = std::static_pointer_cast<QZContentViewDataSource>(self<OrderSubViewController>());
  view()->addSubview(contentView_);
}

void OrderSubViewController::addBackButton() {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setFrame({0, 0, 32, 30});
  button->setImage(ui::Image::named(kBackImage));
  button->addAction(
      [weak = weakSelf<OrderSubViewController>()](ui::Control&) {
        const auto page = weak.lock();
        if (!page) return;
        if (auto stack = page->navigationController()) stack->popViewControllerAnimated(true);
      },
      ui::kControlEventTouchUpInside);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

int64_t OrderSubViewController::numberOfSectionsInConentView(QZContentView&) {
  return static_cast<int64_t>(subviews_.size());
}

std::shared_ptr<ui::View> OrderSubViewController::contentViewSectionAtIndex(QZContentView&, int64_t index) {
  // An index outside subviews_ gives no view, e.g. index 3 when the page has three sections.
  if (index < 0 || static_cast<size_t>(index) >= subviews_.size()) return nullptr;
  return subviews_[static_cast<size_t>(index)];
}

std::shared_ptr<ui::View> OrderSubViewController::separatorViewOfSection(int64_t) {
  // The index is ignored: every section, the first included, gets a screen-wide view kSectionGap
  // (10) points tall.
  auto gap = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), kSectionGap});
  gap->setBackgroundColor(ui::Color::clearColor());
  return gap;
}

}  // namespace mirevo

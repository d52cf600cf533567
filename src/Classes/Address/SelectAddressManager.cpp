/*
 * Shows and hides the region popup. Showing stores the names, the level, the selection and a weak
 * delegate, then builds a fresh shade and panel on the key window with this manager as the table's
 * source and delegate. A row tap or the close button leads to hiddenSelectAddress, which reports
 * the level and selection to the delegate and then removes both views.
 */
#include "Classes/Address/SelectAddressManager.h"

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/SelectAddressCell.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace mirevo {

SelectAddressManager& SelectAddressManager::sharedSelectAddressManager() {
  // One shared manager for the whole app.
  return sys::Singleton<SelectAddressManager>::get();
}

// Any level other than 0 or 1 gets the third-level title.
std::string SelectAddressManager::titleFor(int addressType) {
  switch (addressType) {
    case 0:
      return "请选择省份";
    case 1:
      return "请选择城市";
    default:
      return "请选择区县";
  }
}

void SelectAddressManager::showSelectAddressWithArray(
    std::vector<std::string> names, int addressType, long selectIndex,
    const std::shared_ptr<SelectAddressManagerDelegate>& listener) {
  addressArray = std::move(names);
  addressType_ = addressType;
  selectIndex_ = selectIndex;
  delegate = listener;
  const auto window = ui::Application::sharedApplication().keyWindow();
  // With no key window, the names, level, selection and delegate are stored but nothing is shown.
  if (!window) return;
  // Any earlier popup is removed first, so repeated calls do not stack panels.
  if (shade_) shade_->removeFromSuperview();
  if (panel_) panel_->removeFromSuperview();

  const ui::Rect bounds = window->bounds();
  shade_ = std::make_shared<ui::View>(bounds);
  shade_->setBackgroundColor(ui::Color::blackColor());
  shade_->setAlpha(0.5);
  window->addSubview(shade_);

  // Centered in the window: a 375 by 667 window puts the 270 by 360 panel at 52.5, 153.5.
  panel_ = std::make_shared<ui::View>(ui::Rect{(bounds.width() - kPanelWidth) / 2,
                                               (bounds.height() - kPanelHeight) / 2, kPanelWidth,
                                               kPanelHeight});
  panel_->setBackgroundColor(ui::Color::whiteColor());
  auto title = AddressLooks::label({0, 0, kPanelWidth, kHeaderHeight}, 15, ui::Color::redColor(),
                                   ui::TextAlignment::Center);
  title->setText(titleFor(addressType));
  panel_->addSubview(title);
  auto close = std::make_shared<ui::Button>(ui::Rect{kPanelWidth - 10 - 24, 10, 24, 24});
  close->setImage(ui::Image::named("flayer_title_close_default.png"));
  close->setImage(ui::Image::named("flayer_title_close_pressed.png"), ui::kControlStateHighlighted);
  close->accessibilityLabel = "close";
  close->addAction(
      [weak = weak_from_this()](ui::Control&) {
        if (auto manager = weak.lock()) manager->hiddenSelectAddress();
      },
      ui::kControlEventTouchUpInside);
  panel_->addSubview(close);
  // The red line lies on the bottom half-point of the 44-point header.
  panel_->addSubview(AddressLooks::line({0, 43.5, kPanelWidth, 0.5}, ui::Color::redColor()));
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kHeaderHeight, kPanelWidth, kPanelHeight - kHeaderHeight});
  table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table->dataSource = shared_from_this();
  table->setDelegate(shared_from_this());
  panel_->addSubview(table);
  window->addSubview(panel_);
}

void SelectAddressManager::hiddenSelectAddress() {
  // Keeps the manager alive until the method returns, whatever the delegate call or the view
  // removal releases.
  const auto keep = shared_from_this();
  // The delegate is told before the views go away; a delegate that is gone is skipped.
  if (auto listener = delegate.lock()) listener->selectAddressWithType(addressType_, selectIndex_);
  if (shade_) shade_->removeFromSuperview();
  if (panel_) panel_->removeFromSuperview();
  shade_.reset();
  panel_.reset();
}

int SelectAddressManager::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(addressArray.size());
}

std::shared_ptr<ui::TableViewCell> SelectAddressManager::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SelectAddressCell>(
      table.dequeueReusableCellWithIdentifier(SelectAddressCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<SelectAddressCell>();
  const auto row = static_cast<size_t>(indexPath.row);
  // A row past the list gets empty text, and the radio is checked only on the stored selection.
  cell->setAddressWithName(row < addressArray.size() ? addressArray[row] : "",
                           indexPath.row == selectIndex_);
  return cell;
}

void SelectAddressManager::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Stored before closing, so the delegate receives the tapped row.
  selectIndex_ = indexPath.row;
  hiddenSelectAddress();
}

}  // namespace mirevo

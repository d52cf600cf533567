/*
 * Turns the item list into one custom button per item, rebuilt on every layout, each taking an
 * equal share of the width. The constructor copies the shared tab bar appearance once, so later
 * appearance changes do not reach an existing bar. Buttons report touch-up-inside as their item's
 * index through onTap, and the bar never changes its own selection in response.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

// One tab's button: title under the image, selected when its tab is.
class TabBarButton : public Button {
 public:
  TabBarButton() : Button(ButtonType::Custom) {}
};

}  // namespace

TabBar::TabBar() {
  const auto& a = Appearance::tabBar();
  barTintColor = a.barTintColor;
  selectedImageTintColor = a.selectedImageTintColor;
  backgroundImage = a.backgroundImage;
  selectionIndicatorImage = a.selectionIndicatorImage;
  // The bar's tint is replaced only when the appearance defines one.
  if (a.tintColor) tintColor = a.tintColor;
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
  items_ = std::move(items);
  setNeedsLayout();
}

void TabBar::setSelectedIndex(std::optional<size_t> index) {
  selected_ = index;
  setNeedsLayout();
}

void TabBar::layoutSubviews() {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  if (items_.empty()) return;
  const Rect b = bounds();
  const double w = b.width() / static_cast<double>(items_.size());
  const auto& appearance = Appearance::tabBarItem();
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    // Items learn their owner only when this bar is held by a shared pointer; their later changes
    // then schedule layout of this bar.
    if (!weak_from_this().expired()) item->setOwner(weak_from_this());
    auto button = std::make_shared<TabBarButton>();
    button->setFrame({w * static_cast<double>(i), 0, w, b.height()});
    button->setTitle(item->title());
    if (item->image()) button->setImage(*item->image());
    if (item->selectedImage()) button->setImage(*item->selectedImage(), kControlStateSelected);
    // The item's own per-state title attributes are combined with the appearance's attributes for
    // that state.
    TextAttributes normal = appearance.normalTitleAttributes.value_or(TextAttributes{})
                                .mergedWith(item->titleTextAttributes(kControlStateNormal));
    TextAttributes selected = appearance.selectedTitleAttributes.value_or(TextAttributes{})
                                  .mergedWith(item->titleTextAttributes(kControlStateSelected));
    // Without a colour, normal titles are grey, and selected titles use the bar's tint or else a
    // fixed colour.
    button->setTitleColor(normal.foregroundColor.value_or(Color::grayColor()));
    button->setTitleColor(selected.foregroundColor.value_or(tintColor.value_or(Color::rgba(0, 122.0 / 255, 1))),
                          kControlStateSelected);
    // The font comes only from the normal-state attributes (10-point system font by default), so a
    // selected-state font is not applied.
    button->titleLabel()->setFont(normal.font.value_or(Font::systemFont(10)));
    button->setSelected(selected_ && *selected_ == i);
    button->setEnabled(item->enabled);
    button->tag = item->tag;
    // A non-empty badge is exposed only as the accessibility identifier "badge:" followed by the
    // value.
    if (!item->badgeValue().empty()) button->accessibilityIdentifier = "badge:" + item->badgeValue();
    // A weak pointer keeps the button's action from holding the bar alive. It is empty when the
    // bar is not shared-owned, and taps then report nothing.
    std::weak_ptr<TabBar> weak =
        weak_from_this().expired() ? std::weak_ptr<TabBar>() : std::static_pointer_cast<TabBar>(shared_from_this());
    button->addAction(
        [weak, i](Control&) {
          // The index is captured by value, so each button reports its own position.
          if (auto bar = weak.lock(); bar && bar->onTap) bar->onTap(i);
        },
        kControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
  }
}

void TabBar::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (selected_) out.push_back("selected-tab=" + std::to_string(*selected_));
}

}  // namespace mirevo::ui

/*
 * Lays out and builds the category button grid. layoutFor turns the width, the title count and the
 * column count into a panel height and one frame per button. layoutSubviews throws away every
 * subview, resizes the panel to that height and makes a button for each frame. A tap reports the
 * button's tag, which is its index, through itemActionBlock.
 */
#include "Classes/Flower/FlowerCategoryView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Font.h"

namespace mirevo {
namespace {

constexpr double kMargin = 20;
constexpr double kButtonHeight = 25;
constexpr double kRowPitch = 45;
constexpr const char* kDefaultColour = "#B3384D";

}  // namespace

FlowerCategoryView::Layout FlowerCategoryView::layoutFor(double width, size_t count, size_t column) {
  Layout out;
  // Without columns there is no row to put a button in.
  const size_t rows = column == 0 ? 0 : (count + column - 1) / column;
  out.height = kButtonHeight * static_cast<double>(rows) + 50;
  if (column == 0) return out;
  const double c = static_cast<double>(column);
  // Each button's width is an equal share of what remains after the outer margins and the gaps. At
  // width 320 with 4 columns it is (320 − 40 − 60) / 4 = 55, so title 5 lands in row 1, column 1,
  // at (95, 65).
  const double w = (width - 2 * kMargin - kMargin * (c - 1)) / c;
  for (size_t k = 0; k < count; ++k) {
    const double i = static_cast<double>(k / column);
    const double j = static_cast<double>(k % column);
    out.buttons.push_back({kMargin + j * (w + kMargin), kMargin + kRowPitch * i, w, kButtonHeight});
  }
  return out;
}

FlowerCategoryView::FlowerCategoryView() : FlowerCategoryView(ui::Rect{}) {}

FlowerCategoryView::FlowerCategoryView(const ui::Rect& frame)
    : ui::View(frame), borderColor(hexColor(kDefaultColour)), titleColor(borderColor) {
  setBackgroundColor(ui::Color::whiteColor());
}

void FlowerCategoryView::setTitleItems(std::vector<std::string> titles) {
  titleItems_ = std::move(titles);
  setNeedsLayout();
  // Laid out at once so the panel's new height is in place when this returns.
  layoutIfNeeded();
}

void FlowerCategoryView::layoutSubviews() {
  const auto old = subviews();
  for (const auto& subview : old) subview->removeFromSuperview();
  const Layout layout = layoutFor(bounds().width(), titleItems_.size(), column);
  ui::Rect frame = this->frame();
  frame.size.height = layout.height;
  setFrame(frame);
  for (size_t k = 0; k < layout.buttons.size(); ++k) {
    auto button = std::make_shared<ui::Button>(layout.buttons[k]);
    button->layer().borderWidth = 1;
    button->layer().borderColor = borderColor;
    button->layer().cornerRadius = 5;
    button->clipsToBounds = true;
    button->setTitle(titleItems_[k]);
    button->setTitleColor(titleColor);
    button->titleLabel()->setFont(ui::Font::systemFont(12));
    button->tag = static_cast<int>(k);
    // The action holds the panel weakly, since the panel holds the button.
    auto weak = weakSelf<FlowerCategoryView>();
    button->addAction(
        [weak](ui::Control& control) {
          if (auto panel = weak.lock()) panel->action(static_cast<const ui::Button&>(control));
        },
        ui::kControlEventTouchUpInside);
    addSubview(button);
  }
}

void FlowerCategoryView::action(const ui::Button& button) const {
  if (itemActionBlock) itemActionBlock(button.tag, titleItems_);
}

}  // namespace mirevo

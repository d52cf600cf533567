/*
 * Shows the finder's category chooser. build lays out a header with a centred title and a close
 * button. showCategories turns a JSON list into tagged buttons, and changeCategory maps a tapped
 * button back to its entry by tag and reports the entry's id. Both outgoing events go through the
 * std::function slots of delegate, and an empty slot makes that event do nothing.
 */
#include "Classes/Takeaway/TakeCategoryView.h"

#include "Classes/Takeaway/TakeawayClicks.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Classes/Takeaway/TakewayFinderRules.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

namespace {

// The plain and chosen title colours; the chosen one marks the current category.
constexpr const char* kPlainColour = "#463417";
constexpr const char* kChosenColour = "#8b3952";

}  // namespace

TakeCategoryView::TakeCategoryView(const ui::Rect& frame) : BaseUIView(frame) {}

std::shared_ptr<TakeCategoryView> TakeCategoryView::initWithFrame(const ui::Rect& frame) {
  auto chooser = std::make_shared<TakeCategoryView>(frame);
  chooser->build();
  return chooser;
}

void TakeCategoryView::build() {
  const double w = bounds().width();
  setBackgroundColor(hexColor("#ffffff"));
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, w, 63});
  header->setBackgroundColor(hexColor("#fcfaf7"));
  auto line = std::make_shared<ui::View>(ui::Rect{0, 63, w, 0.5});
  line->setBackgroundColor(hexColor("#e5ded2"));
  titleLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 32, 0, 16});
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setFont(ui::Font::named("HelveticaNeue-CondensedBlack", 16));
  titleLabel_->setTextColor(ui::Color::rgb255(138, 58, 82));
  auto close = std::make_shared<ui::Button>(ui::Rect{w - 50, 28, 48, 28});
  close->setImage(ui::Image::named("cancel"));
  close->addTarget(self<TakeCategoryView>(), &TakeCategoryView::hiddenView, ui::kControlEventTouchUpInside);
  addSubview(header);
  addSubview(line);
  addSubview(titleLabel_);
  addSubview(close);
  updateTitleLabel("餐厅分类");
}

void TakeCategoryView::updateTitleLabel(const std::string& text) {
  titleLabel_->setText(text);
  // The title's width is measured within 200 by 30 and the label is centred on it: a 120-wide text
  // in a 375-wide view starts at x 127.5.
  const double width = ui::TextMetrics::boundingSize(text, titleLabel_->font(), {200, 30}).width;
  titleLabel_->setFrame({(bounds().width() - width) / 2, 32, width, 16});
}

void TakeCategoryView::showCategories(const Json& list) {
  // Each call drops the old buttons first, so calling it again replaces the buttons rather than
  // stacking new ones on top.
  for (const auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  // The buttons follow whatever entries finder::chooserEntries returns, in its order.
  categories = finder::chooserEntries(list);
  const double w = bounds().width();
  for (size_t i = 0; i < categories.size(); ++i) {
    auto button = std::make_shared<ui::Button>(finder::chooserButtonFrame(i, w));
    // The tag carries the entry's index, offset by kButtonTagBase: the third button has tag 1002.
    button->tag = kButtonTagBase + static_cast<int>(i);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setBackgroundImage(ui::Image::named("biaoqian"), ui::kControlStateNormal);
    button->setBackgroundImage(ui::Image::named("biaoqian_pressed"), ui::kControlStateHighlighted);
    button->setTitle(textOfValue(valueForKey(categories[i], "name")));
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    // Only the first button starts in the chosen colour.
    button->setTitleColor(hexColor(i == 0 ? kChosenColour : kPlainColour), ui::kControlStateNormal);
    button->setTitleColor(hexColor(kChosenColour), ui::kControlStateHighlighted);
    button->addTarget(self<TakeCategoryView>(), &TakeCategoryView::changeCategory, ui::kControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(button);
  }
}

void TakeCategoryView::changeCategory(ui::Button& tapped) {
  // All buttons go back to plain and the tapped one turns chosen, even when its tag maps to no
  // entry.
  for (const auto& button : buttons_)
    button->setTitleColor(hexColor(kPlainColour), ui::kControlStateNormal);
  tapped.setTitleColor(hexColor(kChosenColour), ui::kControlStateNormal);
  const int index = tapped.tag - kButtonTagBase;
  if (index < 0 || static_cast<size_t>(index) >= categories.size()) return;
  // The id is read from the entry's "restaurantCatagoryID" and narrowed to int32_t.
  const auto id = static_cast<int32_t>(integerOfValue(valueForKey(categories[static_cast<size_t>(index)], "restaurantCatagoryID")));
  if (delegate.showRestaurantWithCategoryId) delegate.showRestaurantWithCategoryId(id);
  // The click is recorded after the delegate call, and only for a tag inside the list.
  uploadClick(takeawayClick("changeCategory"));
}

void TakeCategoryView::hiddenView() {
  // Closing is left wholly to the delegate; the view does not hide itself.
  if (delegate.hiddenCategoryView) delegate.hiddenCategoryView();
}

}  // namespace mirevo

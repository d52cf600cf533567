/*
 * Builds a bottom action sheet of full-width buttons, with an optional cancel button last, and
 * slides it up over a half-transparent mask in the application's first window. itemArray_ holds
 * the rows top to bottom with each tag equal to its index, and height_ tracks the sheet's height;
 * the custom-view methods insert or replace rows, move later rows down and keep tags and height_
 * in step. Taps on ordinary rows hide the sheet and report the row's tag to the weakly held
 * delegate, while the cancel row only hides it. initWithDelegate creates the sheet in a shared
 * pointer before build, which uses self<KJActionSheet>() as each button's target.
 */
#include "Common/KJActionSheet.h"

#include <algorithm>

#include "Common/ScreenMetrics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace mirevo {
namespace {


}  // namespace

std::shared_ptr<KJActionSheet> KJActionSheet::initWithDelegate(
    std::weak_ptr<KJAcitionSheetDelegate> delegateIn, const std::optional<std::string>& cancelButtonTitle,
    const std::optional<std::vector<std::string>>& itemsButtonTitles) {
  auto sheet = std::make_shared<KJActionSheet>();
  sheet->delegate = std::move(delegateIn);
  sheet->build(cancelButtonTitle, itemsButtonTitles);
  return sheet;
}

std::shared_ptr<KJActionSheet> KJActionSheet::initWithTitle(
    const std::optional<std::string>&, std::weak_ptr<KJAcitionSheetDelegate>,
    const std::optional<std::string>&, const std::optional<std::string>&,
    const std::optional<std::string>&, const std::optional<std::vector<std::string>>&) {
  return nullptr;
}

KJActionSheet::KJActionSheet() = default;

void KJActionSheet::build(const std::optional<std::string>& cancelTitle,
                          const std::optional<std::vector<std::string>>& itemTitles) {
  const double width = screenWidth();
  const double height = screenHeight();
  setBackgroundColor(ui::Color::clearColor());
  const auto windows = ui::Application::sharedApplication().windows();
  // The window is held weakly; without one, show does nothing.
  if (!windows.empty()) currentWindow_ = windows.front();
  maskView_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
  maskView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));

  // Cancel is appended after the items, so its tag equals the item count: items {"A","B"} plus
  // cancel give tags 0, 1 and 2.
  std::vector<std::string> titles = itemTitles.value_or(std::vector<std::string>{});
  if (cancelTitle) titles.push_back(*cancelTitle);
  for (size_t i = 0; i < titles.size(); ++i) {
    height_ += kItemPitch;
    ++itemsCount_;
    auto button = std::make_shared<ui::Button>(ui::ButtonType::System);
    button->setTitleColor(ui::Color::blackColor());
    button->setTitle(titles[i]);
    button->setBackgroundColor(ui::Color::whiteColor());
    button->tag = static_cast<int>(i);
    const double y = kItemTop + kItemPitch * static_cast<double>(i);
    // Cancel is recognized by position only when a cancel title was given, so an item whose title
    // matches the cancel title is still an item.
    const bool cancel = cancelTitle && i + 1 == titles.size();
    if (cancel) {
      cancelItem_ = button;
      // Pushed down by kCancelGap from its slot, setting it apart from the items above.
      button->setFrame({kSideMargin, y + kCancelGap, width - 2 * kSideMargin, kItemHeight});
      button->addTarget(self<KJActionSheet>(), &KJActionSheet::cancelAction, ui::kControlEventTouchUpInside);
    } else {
      button->setFrame({kSideMargin, y, width - 2 * kSideMargin, kItemHeight});
      button->addTarget(self<KJActionSheet>(), &KJActionSheet::itemAction, ui::kControlEventTouchUpInside);
    }
    addSubview(button);
    itemArray_.push_back(button);
  }
  // Starts just below the screen (y = screen height) so show can slide it up.
  setFrame({0, height, width, height_});
}

// ---------------------------------------------------------------- showing

void KJActionSheet::show() {
  const auto window = currentWindow_.lock();
  if (!window) return;
  // Ends with the sheet's bottom on the screen's bottom, at y = screen height - height_.
  ui::View::animate(kSlideDuration, [&] {
    window->addSubview(maskView_);
    window->addSubview(self());
    setFrame({0, screenHeight() - height_, screenWidth(), height_});
  });
}

void KJActionSheet::hide() {
  // Slides back below the screen; the mask and sheet are removed only on completion, through a
  // weak pointer, so a sheet already released is left alone.
  ui::View::animate(
      kSlideDuration, [this] { setFrame({0, screenHeight(), screenWidth(), height_}); },
      [weak = weakSelf<KJActionSheet>()](bool) {
        if (const auto self = weak.lock()) {
          self->maskView_->removeFromSuperview();
          self->removeFromSuperview();
        }
      });
}

void KJActionSheet::itemAction(ui::Control& button) {
  // Holds the sheet through hide and the delegate call even if its owner lets it go during them;
  // the reported tag is the row's index.
  const auto keepAlive = self();
  hide();
  if (const auto receiver = delegate.lock()) receiver->actionSheet(*this, button.tag);
}

void KJActionSheet::cancelAction(ui::Control&) { hide(); }

// ---------------------------------------------------------------- custom views

void KJActionSheet::setSheetHeight() {
  auto sheet = frame();
  sheet.size.height = height_;
  setFrame(sheet);
}

// Overlays are updated too, since for rows that are not controls the tap comes from the overlay
// and its tag is what itemAction reports.
void KJActionSheet::setItemTag(ui::View& item, long tag) {
  item.tag = static_cast<int>(tag);
  if (const auto overlay = overlays_.find(&item); overlay != overlays_.end())
    overlay->second->tag = static_cast<int>(tag);
}

void KJActionSheet::attachAction(const std::shared_ptr<ui::View>& view,
                                 void (KJActionSheet::*action)(ui::Control&)) {
  // Controls take the target directly; other views get a clear Control overlay over their bounds,
  // kept in overlays_ by the view's address so setItemTag can update its tag.
  if (const auto control = std::dynamic_pointer_cast<ui::Control>(view)) {
    control->addTarget(self<KJActionSheet>(), action, ui::kControlEventTouchUpInside);
    return;
  }
  view->userInteractionEnabled = true;
  auto overlay = std::make_shared<ui::Control>(view->bounds());
  overlay->setBackgroundColor(ui::Color::clearColor());
  overlay->tag = view->tag;
  overlay->addTarget(self<KJActionSheet>(), action, ui::kControlEventTouchUpInside);
  view->addSubview(overlay);
  overlays_[view.get()] = overlay;
}

void KJActionSheet::setCustomCancelItemView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // The view takes the current cancel row's place and height_ changes by the height difference: a
  // 44-high cancel replaced by a 60-high view adds 16. Passing the current last row again changes
  // nothing.
  if (cancelItem_) {
    const auto last = itemArray_.back();
    if (last == view) return;
    height_ += view->height() - last->height();
    view->setFrame({last->left(), last->top(), view->width(), view->height()});
    setSheetHeight();
    addSubview(view);
    last->removeFromSuperview();
    itemArray_.pop_back();
  } else {
    // With no cancel row, the view goes below the last row with kCancelGap + kCustomGap between
    // them; on an empty sheet it takes the first row's position.
    const double x = itemArray_.empty() ? kSideMargin : itemArray_.back()->left();
    const double y = itemArray_.empty() ? kItemTop : itemArray_.back()->bottom() + kCancelGap + kCustomGap;
    view->setFrame({x, y, view->width(), view->height()});
    height_ += view->height();
    setSheetHeight();
    addSubview(view);
  }
  itemArray_.push_back(view);
  // As the last row its tag is its index, and it becomes the cancel row, hiding the sheet when
  // tapped.
  view->tag = static_cast<int>(itemArray_.size() - 1);
  cancelItem_ = view;
  attachAction(view, &KJActionSheet::cancelAction);
}

void KJActionSheet::addCustomItemView(const std::shared_ptr<ui::View>& view, long index) {
  if (!view) return;
  const long count = static_cast<long>(itemArray_.size());
  // An index past the end is pulled back, and a negative one becomes 0: with three rows, the last
  // being cancel, index 9 becomes 1, so the view takes row 1's place and rows 1 and 2 move down.
  if (index > count - 1) index = cancelItem_ ? count - 2 : count - 1;
  index = std::max(index, 0L);
  view->tag = static_cast<int>(index);
  // On an empty sheet there is no row to take the place of, so the view goes to the first-row
  // position.
  const ui::Point origin = index < count ? itemArray_[static_cast<size_t>(index)]->frame().origin
                                         : ui::Point{kSideMargin, kItemTop};
  view->setFrame({origin.x, origin.y, view->width(), view->height()});
  // Each row from index on moves down by the view's height plus kCustomGap, and its tag rises by
  // one to match its new index.
  const double shift = view->height() + kCustomGap;
  height_ += shift;
  setSheetHeight();
  for (long i = index; i < count; ++i) {
    auto& item = *itemArray_[static_cast<size_t>(i)];
    item.setFrame(item.frame().offsetBy(0, shift));
    setItemTag(item, i + 1);
  }
  itemArray_.insert(itemArray_.begin() + std::min(index, count), view);
  addSubview(view);
  attachAction(view, &KJActionSheet::itemAction);
}

void KJActionSheet::setCustomItemsViews(const std::vector<std::shared_ptr<ui::View>>&) {}

}  // namespace mirevo

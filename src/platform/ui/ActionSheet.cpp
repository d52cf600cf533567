/*
 * Builds an action sheet on AlertPanel. The constructor orders the titles (destructive, others,
 * cancel) and records their indexes. The panel's hooks add the title label, fonts, red destructive
 * text and the choice of which buttons scroll, and forward presentation and click events to the
 * weak delegate. layoutSubviews stacks the title and scrolling buttons in the body, puts the
 * cancel button under it, and anchors the sheet to the window's bottom.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// What the sheet leaves of its window above it: the status bar.
constexpr double kTopMargin = 20;

}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> d,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : delegate(std::move(d)), title_(std::move(title)) {
  if (destructiveButtonTitle) {
    // The destructive button comes first, so its index is 0 whenever it exists.
    destructiveIndex_ = 0;
    buttons_.push_back(*destructiveButtonTitle);
  }
  for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
  if (cancelButtonTitle) {
    // Cancel takes the last index: with a destructive button and two others it is 3.
    cancelIndex_ = static_cast<int>(buttons_.size());
    buttons_.push_back(*cancelButtonTitle);
  }
  setBackgroundColor(Color::white(0.97));
}

int ActionSheet::firstOtherButtonIndex() const {
  // Other buttons start after the destructive one; with only a cancel button, index 0 equals
  // cancelIndex_ and the result is -1.
  const int first = destructiveIndex_ == 0 ? 1 : 0;
  return (first < static_cast<int>(buttons_.size()) && first != cancelIndex_) ? first : -1;
}

void ActionSheet::buildContent() {
  titleLabel_.reset();
  // An empty title adds no label, so the buttons start at the top of the body.
  if (title_.empty()) return;
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setText(title_);
  titleLabel_->setFont(Font::systemFont(13));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  body()->addSubview(titleLabel_);
}

Font ActionSheet::buttonFont(int index) const {
  return index == cancelIndex_ ? Font::boldSystemFont(21) : Font::systemFont(21);
}

void ActionSheet::styleButton(Button& button, int index) {
  if (index == destructiveIndex_) button.setTitleColor(Color::redColor());
}

void ActionSheet::layoutSubviews() {
  auto* w = window();
  // Without a window, the sheet's own width is used.
  const double width = w ? w->bounds().width() : frame().width();
  // The title and the buttons but cancel, in the body.
  double y = 0;
  if (titleLabel_) {
    titleLabel_->setFrame({0, 0, width, kButtonHeight});
    y = kButtonHeight;
  }
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (!buttonScrolls(i)) continue;
    buttonViews_[static_cast<size_t>(i)]->setFrame({0, y, width, kButtonHeight});
    y += kButtonHeight;
  }
  // Checks the built views rather than the titles, because views exist only after build.
  const bool cancel = cancelIndex_ >= 0 && cancelIndex_ < static_cast<int>(buttonViews_.size());
  const double foot = cancel ? kButtonHeight : 0;
  // Without a window, the body gets room for all its content, so nothing is cut.
  const double maxHeight = w ? w->bounds().height() - kTopMargin : y + foot;
  // The body may come back shorter than y. With a window 480 high, 460 remains, and with a 44-high
  // cancel button the body is at most 416 tall, with cancel placed right under it.
  y = fitBody(width, y, foot, maxHeight);
  if (cancel) {
    buttonViews_[static_cast<size_t>(cancelIndex_)]->setFrame({0, y, width, kButtonHeight});
    y += kButtonHeight;
  }
  if (w) {
    // Anchors the sheet to the window's bottom edge, as tall as its contents.
    const Rect f{0, w->bounds().height() - y, width, y};
    if (frame() != f) setFrame(f);
  }
}

// The view argument is ignored.
void ActionSheet::showInView(const std::shared_ptr<View>&) { show(); }

void ActionSheet::willPresent() {
  // Each hook reaches the delegate only while the delegate still exists.
  if (auto d = delegate.lock()) d->willPresentActionSheet(*this);
}
void ActionSheet::didPresent() {
  if (auto d = delegate.lock()) d->didPresentActionSheet(*this);
}
void ActionSheet::clicked(int index) {
  if (auto d = delegate.lock()) d->clickedButtonAtIndex(*this, index);
}
void ActionSheet::willDismiss(int index) {
  if (auto d = delegate.lock()) d->willDismissWithButtonIndex(*this, index);
}
void ActionSheet::didDismiss(int index) {
  if (auto d = delegate.lock()) d->didDismissWithButtonIndex(*this, index);
}

void ActionSheet::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  out.push_back("action-sheet");
}

}  // namespace mirevo::ui

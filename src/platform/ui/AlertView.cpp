/*
 * Builds a modal alert on AlertPanel. The constructor orders the button titles with cancel first.
 * The setters store the texts or style and rebuild the alert only if it is shown. buildContent
 * makes the two labels in the body and adds the text fields to the alert itself. layoutSubviews
 * then stacks the texts, the fields and the buttons, and centres the alert in its window. The
 * event hooks pass each AlertPanel event on to the delegate while it still exists.
 */
#include "platform/ui/AlertView.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// Insets the texts and fields from the sides, and pads the text block above and below.
constexpr double kPadding = 16;
constexpr double kFieldHeight = 30;
constexpr double kFieldGap = 8;
// What the alert leaves of its window above and below it.
constexpr double kScreenMargin = 20;

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> d,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertPanel(Rect{0, 0, kWidth, 100}), delegate(std::move(d)), title_(std::move(title)), message_(std::move(message)) {
  // With a cancel title, cancelIndex_ becomes 0; without one it stays -1. For example, cancel plus
  // two other titles gives indices 0, 1 and 2.
  if (cancelButtonTitle) {
    buttons_.push_back(*cancelButtonTitle);
    cancelIndex_ = 0;
  }
  for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
  setBackgroundColor(Color::white(0.97));
  layer().cornerRadius = 7;
  clipsToBounds = true;
}

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> d,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles) {
  return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(d), std::move(cancelButtonTitle),
                                     std::move(otherButtonTitles));
}

void AlertView::setTitle(std::string title) {
  title_ = std::move(title);
  rebuildIfShown();
}
void AlertView::setMessage(std::string message) {
  message_ = std::move(message);
  rebuildIfShown();
}

void AlertView::setAlertViewStyle(AlertViewStyle style) {
  style_ = style;
  // Fields are made anew on every style change, so anything typed earlier is dropped; Default
  // leaves none.
  fields_.clear();
  auto add = [&](bool secure) {
    auto f = std::make_shared<TextField>(Rect{0, 0, kWidth - 2 * kPadding, kFieldHeight});
    f->setBorderStyle(TextBorderStyle::Line);
    f->traits.secureTextEntry = secure;
    fields_.push_back(f);
  };
  if (style == AlertViewStyle::PlainTextInput) add(false);
  if (style == AlertViewStyle::SecureTextInput) add(true);
  if (style == AlertViewStyle::LoginAndPasswordInput) {
    add(false);
    add(true);
  }
  rebuildIfShown();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
  // Out of range gives null rather than failing: LoginAndPasswordInput has indices 0 and 1 only.
  if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
  return fields_[static_cast<size_t>(index)];
}

int AlertView::firstOtherButtonIndex() const {
  // Cancel-only alert: first = 1 and size = 1, so -1 is returned.
  const int first = cancelIndex_ == 0 ? 1 : 0;
  return first < static_cast<int>(buttons_.size()) ? first : -1;
}

void AlertView::buildContent() {
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title_);
  body()->addSubview(titleLabel_);
  messageLabel_ = std::make_shared<Label>();
  messageLabel_->setFont(Font::systemFont(13));
  messageLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setText(message_);
  body()->addSubview(messageLabel_);
  // The fields go on the alert, not the body, so layoutSubviews places them in the foot below the
  // body.
  for (auto& f : fields_) addSubview(f);
}

Font AlertView::buttonFont(int index) const {
  return index == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17);
}

void AlertView::layoutSubviews() {
  // Before buildContent has run there is nothing to place.
  if (!titleLabel_) return;
  const double inner = kWidth - 2 * kPadding;
  // The texts, in the body.
  double y = kPadding;
  const Size ts = titleLabel_->sizeThatFits({inner, 0});
  titleLabel_->setFrame({kPadding, y, inner, ts.height});
  // The 4-point gap below the title appears only when there is a message.
  y += ts.height + (message_.empty() ? 0 : 4);
  const Size ms = messageLabel_->sizeThatFits({inner, 0});
  messageLabel_->setFrame({kPadding, y, inner, ms.height});
  const double texts = y + ms.height + kPadding;
  // The fields and buttons, at the foot.
  const int n = static_cast<int>(buttonViews_.size());
  // Two buttons share one row: 2 buttons give 44 points, 3 give 132.
  const double buttons = (n == 2 ? 1 : n) * kButtonHeight;
  const double foot = static_cast<double>(fields_.size()) * (kFieldHeight + kFieldGap) + buttons;
  const Window* w = window();
  // Outside a window the limit equals the natural height, so the body is never squeezed.
  const double maxHeight = w ? w->bounds().height() - 2 * kScreenMargin : texts + foot;
  // The returned value is used as the y at which the fields begin.
  y = fitBody(kWidth, texts, foot, maxHeight);
  for (auto& f : fields_) {
    f->setFrame({kPadding, y, inner, kFieldHeight});
    y += kFieldHeight + kFieldGap;
  }
  if (n == 2) {
    // Side by side; index 0 (the cancel button when there is one) on the left.
    buttonViews_[0]->setFrame({0, y, kWidth / 2, kButtonHeight});
    buttonViews_[1]->setFrame({kWidth / 2, y, kWidth / 2, kButtonHeight});
    y += kButtonHeight;
  } else {
    for (int i = 0; i < n; ++i) {
      // Cancel is skipped here and placed after the loop, so it sits at the bottom of the column.
      if (i == cancelIndex_) continue;
      buttonViews_[static_cast<size_t>(i)]->setFrame({0, y, kWidth, kButtonHeight});
      y += kButtonHeight;
    }
    if (cancelIndex_ >= 0 && cancelIndex_ < n) {
      buttonViews_[static_cast<size_t>(cancelIndex_)]->setFrame({0, y, kWidth, kButtonHeight});
      y += kButtonHeight;
    }
  }
  // Centred on the screen of the window it is in.
  if (w) {
    const Rect wb = w->bounds();
    // y is now the full height. A 320×568 window and a height of 200 give an origin of (25, 184).
    Rect f{(wb.width() - kWidth) / 2, (wb.height() - y) / 2, kWidth, y};
    if (frame() != f) setFrame(f);
  }
}

void AlertView::willPresent() {
  // Each hook does nothing once the delegate has gone.
  if (auto d = delegate.lock()) d->willPresentAlertView(*this);
}
void AlertView::didPresent() {
  if (auto d = delegate.lock()) d->didPresentAlertView(*this);
}
void AlertView::clicked(int index) {
  if (auto d = delegate.lock()) d->clickedButtonAtIndex(*this, index);
}
void AlertView::willDismiss(int index) {
  if (auto d = delegate.lock()) d->willDismissWithButtonIndex(*this, index);
}
void AlertView::didDismiss(int index) {
  if (auto d = delegate.lock()) d->didDismissWithButtonIndex(*this, index);
}

void AlertView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  out.push_back("alert");
}

}  // namespace mirevo::ui

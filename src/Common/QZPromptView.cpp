/*
 * Shows a picture and a title centred on a dimmed background laid over a host view, grown from a
 * point, and removes both when the background's tap recognizer fires. The background is created on
 * the first show and held only by the host; the prompt keeps a weak reference and is itself the
 * background's subview. The prompt is the recognizer's target and delegate, so a touch starts the
 * fade-out. Cleanup then takes the background out of the host, which lets it go.
 */
#include "Common/QZPromptView.h"

#include <cmath>

#include "Common/UIColorQZCategory.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

namespace mirevo {

std::shared_ptr<QZPromptView> QZPromptView::make(const ui::Rect& frame) {
  auto prompt = std::make_shared<QZPromptView>(frame);
  // The subviews exist only after build, so a prompt constructed directly has none.
  prompt->build();
  return prompt;
}

QZPromptView::QZPromptView(const ui::Rect& frame) : ui::View(frame) {}

void QZPromptView::build() {
  imageView_ = std::make_shared<ui::ImageView>();
  addSubview(imageView_);
  titleLabel_ = std::make_shared<ui::Label>();
  // The title takes up to 100 lines, centred, in bold 14-point grey text with a white shadow one
  // point down.
  titleLabel_->setNumberOfLines(100);
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setFont(ui::Font::boldSystemFont(kTitleFontSize));
  titleLabel_->setTextColor(hexColor("#6E6F6F", ui::Color::grayColor()));
  titleLabel_->setShadowColor(ui::Color::whiteColor());
  titleLabel_->setShadowOffset({0, 1});
  addSubview(titleLabel_);
}

void QZPromptView::setImageCenterY(double y) {
  imageCenterY_ = y;
  setNeedsDisplay();
}

void QZPromptView::setWithImage(const std::optional<ui::Image>& image, const std::string& title) {
  imageView_->setImage(image);
  titleLabel_->setText(title);
  setNeedsLayout();
}

void QZPromptView::layoutSubviews() {
  const ui::Size picture = imageView_->image() ? imageView_->image()->size() : ui::Size{};
  // The title wraps at 40 less than the prompt's width and is measured up to 200 tall.
  const ui::Size titleSize = ui::TextMetrics::boundingSize(
      titleLabel_->text(), ui::Font::boldSystemFont(kTitleFontSize), {frame().width() - 40, 200});
  imageView_->setFrame({0, 0, picture.width, picture.height});
  titleLabel_->setFrame({0, 0, titleSize.width, titleSize.height});
  // The prompt's own centre, which is its middle while it starts at its
  // superview's origin.
  imageView_->setCenter(center());
  titleLabel_->setCenter(center());

  const double height = bounds().size.height;
  // For a prompt 480 tall, a title 20 tall and a picture 100 tall: (480 - 40 - 20 - 100) / 2 - 6 =
  // 154, and the title goes at 154 + 100 + 14 = 268. Without a title, the picture is at (480 -
  // 100) / 2 - 6 = 184.
  const double pictureY = titleSize.height > 0
                              ? (height - 40 - titleSize.height - picture.height) / 2 - 6
                              : (height - picture.height) / 2 - 6;
  auto pictureFrame = imageView_->frame();
  pictureFrame.origin.y = pictureY;
  imageView_->setFrame(pictureFrame);
  auto titleFrame = titleLabel_->frame();
  titleFrame.origin.y = imageView_->bottom() + 14;
  titleLabel_->setFrame(titleFrame);
  // Only the picture moves; the title keeps the place worked out from the picture's computed
  // position.
  if (imageCenterY_ > 0) imageView_->setCenter({imageView_->center().x, imageCenterY_});
}

void QZPromptView::showInView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  auto background = modalBackground_.lock();
  if (!background) {
    background = std::make_shared<ui::View>(view->bounds());
    background->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.8));
    setFrame(view->bounds());
    background->addSubview(self());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(self<QZPromptView>(), &QZPromptView::didTap);
    tap->delegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self<QZPromptView>());
    background->addGestureRecognizer(tap);
    modalBackground_ = background;
    backgroundTap_ = tap;
  }
  // Added again on each show, even when the background already exists.
  view->addSubview(background);
  // A prompt faded out before is seen again.
  setAlpha(1);
  setTransform(ui::AffineTransform::scale(0.001, 0.001));
  ui::View::animate(kShowDuration, [this] { setTransform(ui::AffineTransform::identity()); });
}

void QZPromptView::show() {
  if (const auto window = ui::Application::sharedApplication().keyWindow()) showInView(window);
}

bool QZPromptView::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch&) {
  // Touches for any other recognizer are refused; for its own tap, any touch starts the dismissal.
  if (&recognizer != backgroundTap_.lock().get()) return false;
  dismiss(true);
  return true;
}

void QZPromptView::didTap() { dismiss(true); }

void QZPromptView::dismiss(bool animated) {
  if (!animated) {
    postDismissCleanup();
    return;
  }
  ui::View::animate(kFadeDuration, [this] { setAlpha(0); },
                    [weak = weakSelf<QZPromptView>()](bool) {
                      if (const auto self = weak.lock()) self->postDismissCleanup();
                    });
}

void QZPromptView::postDismissCleanup() {
  const auto keepAlive = self();  // the background may hold the last reference
  if (const auto background = modalBackground_.lock()) background->removeFromSuperview();
  removeFromSuperview();
}

}  // namespace mirevo

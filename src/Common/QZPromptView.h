#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// A full-screen prompt: a picture with a title over a dimmed background,
// gone at any touch. Nothing in the application shows one.
class QZPromptView : public ui::View, public ui::GestureRecognizerDelegate {
 public:
  static constexpr double kTitleFontSize = 14;
  static constexpr double kShowDuration = 0.2;
  static constexpr double kFadeDuration = 0.3;

  // init / initWithFrame: the picture and the title label, added.
  static std::shared_ptr<QZPromptView> make(const ui::Rect& frame = {});
  explicit QZPromptView(const ui::Rect& frame);

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  // Above 0: the picture's centre y.
  double imageCenterY() const { return imageCenterY_; }
  void setImageCenterY(double y);

  void setWithImage(const std::optional<ui::Image>& image, const std::string& title);
  // Over `view` (the key window for `show`), growing from a point.
  void showInView(const std::shared_ptr<ui::View>& view);
  void show();
  void dismiss(bool animated);
  void didTap();
  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
  void postDismissCleanup();

  void layoutSubviews() override;

  // The dimmed background while the prompt is up (its host holds it).
  std::shared_ptr<ui::View> modalBackground() const { return modalBackground_.lock(); }

 private:
  void build();

  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  double imageCenterY_ = 0;
  // Held by the host view, so that prompt and background do not hold each
  // other; a prompt dismissed and shown again gets a new one.
  std::weak_ptr<ui::View> modalBackground_;
  std::weak_ptr<ui::GestureRecognizer> backgroundTap_;
};

}  // namespace mirevo

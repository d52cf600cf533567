#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace mirevo {

// The application's spinner: a fixed icon with a ring that turns over it once
// every 0.5 s. Hidden while stopped unless told otherwise.
class CustomActivityIndicatorView : public ui::View {
 public:
  static constexpr double kSide = 19;
  static constexpr const char* kRotationKey = "rotateAnimation";
  static constexpr const char* kIconImage = "wait_dialog_icon.png";
  static constexpr const char* kRingImage = "wait_dialog_circle.png";

  explicit CustomActivityIndicatorView(const ui::Rect& frame);
  // 19 x 19 points at the origin; the style is ignored.
  static std::shared_ptr<CustomActivityIndicatorView> initWithActivityIndicatorStyle(
      ui::ActivityIndicatorViewStyle style);
  ~CustomActivityIndicatorView() override;

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const;
  // Adds the endless turn to the ring.
  void rotation();

  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides) { hidesWhenStopped_ = hides; }

  const std::shared_ptr<ui::Layer>& iconLayer() const { return iconLayer_; }
  const std::shared_ptr<ui::Layer>& circleLayer() const { return _circleLayer; }

 private:
  void setupUI();

  std::shared_ptr<ui::Layer> iconLayer_;
  std::shared_ptr<ui::Layer> _circleLayer;
  bool hidesWhenStopped_ = true;
};

}  // namespace mirevo

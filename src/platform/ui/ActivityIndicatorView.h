#pragma once

#include <optional>

#include "platform/ui/View.h"

namespace mirevo::ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// The platform's spinner: 20 points square (37 for the large style),
// hidden while stopped unless told otherwise.
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);

  ActivityIndicatorViewStyle style() const { return style_; }
  std::optional<Color> color;
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  void describeState(std::vector<std::string>& out) const override;

 private:
  ActivityIndicatorViewStyle style_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace mirevo::ui

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// Told of the bar's two buttons; both operations are optional.
class CustomNavigationBarDelegate {
 public:
  virtual ~CustomNavigationBarDelegate() = default;
  virtual void clickedNavigationBarBackButton() {}
  virtual void clickedNavigationBarRightButton() {}
};

// A self-drawn navigation bar (title, back button, hidden right button) of
// an earlier layout; no screen of this version uses it.
class CustomNavigationBar : public ui::View {
 public:
  // The bar's height and the top of its content: 64 and 20 from system 7.0
  // on (the status bar lies under it), 44 and 0 before.
  struct Metrics {
    double height;
    double contentTop;
  };
  static Metrics metricsForSystemVersion(double systemVersion);

  // As wide as the screen, whatever frame is given (none: 44 high).
  static std::shared_ptr<CustomNavigationBar> make();
  static std::shared_ptr<CustomNavigationBar> make(const ui::Rect& frame);
  explicit CustomNavigationBar(const ui::Rect& frame);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  std::shared_ptr<ui::Button> backButton;
  std::shared_ptr<ui::Button> rightButton;
  std::weak_ptr<CustomNavigationBarDelegate> delegate;

  void clickedBackButton();
  void clickedRightButton();

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::string title_;
};

}  // namespace mirevo

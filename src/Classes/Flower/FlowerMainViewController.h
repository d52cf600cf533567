#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo {

// A flower store browser: the flower list in front of a category list that
// the list uncovers by sliding left (a pan or the navigation button). A
// chosen category closes it and becomes the title.
class FlowerMainViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "鲜花Ovra";
  static constexpr const char* kCategorySetNotification = "Notification_FlOWER_CATEGORY_SETTED";
  // How far a pan must go before letting go decides anything.
  static constexpr double kPanThreshold = 100;

  // Where the list settles when a pan ends at `x`: open, closed, or where
  // it is (a pan that ended to the right of the threshold).
  enum class PanEnd { Stay, Open, Close };
  static PanEnd panEnd(double x);
  // The list's offset during a pan: moves to the right of the closed
  // position are not followed.
  static std::optional<double> panOffset(double startOffset, double translation);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initCatalogueNavBarBtn();
  void initSubViewController();
  void moveViewWithGesture(ui::GestureRecognizer& gesture);
  // The open position's move.
  static double transformWithDirection(int direction);
  void configureViewShadowWithDirection(int direction);
  void rightItemClick();
  void closeRight(const std::optional<std::string>& categoryName);

  std::shared_ptr<ui::View> catalogueView;
  std::shared_ptr<ui::View> flowerListView;
  std::shared_ptr<ui::PanGestureRecognizer> panGestureRec;
  const std::shared_ptr<ui::Button>& categoryButton() const { return categoryButton_; }
  // The list view's horizontal offset (0 closed, negative open).
  double listOffset() const;

 private:
  void moveList(double x, double duration);

  std::shared_ptr<ui::Button> categoryButton_;
  double panStartOffset_ = 0;
  // Ends with the screen.
  sys::ScopedObserver categoryObserver_;
};

}  // namespace mirevo

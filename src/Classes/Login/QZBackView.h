#pragma once

#include <memory>

#include "Classes/Login/QZCheckView.h"
#include "platform/ui/View.h"

namespace mirevo {

// What the bind-phone panel tells the overlay; every operation is optional.
class QZBackViewDelegate {
 public:
  virtual ~QZBackViewDelegate() = default;
  virtual void getCodeDown() {}
  virtual void telLoginDown() {}
  virtual void QZLoginDown() {}
};

// The bind-phone overlay's panel: it holds the form, passes its taps on to
// the overlay and closes the overlay from the form's cancel button.
class QZBackView : public ui::View, public QZLoginViewDelegate {
 public:
  static std::shared_ptr<QZBackView> make(const ui::Rect& frame);
  explicit QZBackView(const ui::Rect& frame);

  // YES from creation; nothing reads it.
  bool displayingPrimary = true;
  std::shared_ptr<QZCheckView> phoneLoginView;
  std::weak_ptr<QZBackViewDelegate> delegate;

  void cancelDown();
  void loginDownWithType() override;
  void getCodeDown() override;

  // Places the panel, turned by `angle`, so that its frame upright would be `frame`.
  void placeTurned(const ui::Rect& frame, double angle);
  // Flies out at the lower left, then waits turned away at (`restingX`,
  // minus its width) and takes the overlay off the screen.
  void leaveScreen(double restingX);
};

}  // namespace mirevo

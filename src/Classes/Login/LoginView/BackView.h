#pragma once

#include <memory>

#include "Classes/App/BaseUIView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// What the login panel tells the overlay; every operation is optional.
class BackViewDelegate {
 public:
  virtual ~BackViewDelegate() = default;
  virtual void getCodeDown() {}
  virtual void telLoginDown() {}
  virtual void QZLoginDown() {}
  virtual void checkBtnClick() {}
  virtual void agreeBtnClick() {}
};

// The login overlay's panel: the phone form and the maker-account form, one
// of them in place at a time, flipped by a button on each. It hides the
// keyboard before a sign-in, passes the forms' taps to the overlay and
// closes the overlay from its close buttons.
class BackView : public BaseUIView, public TwoTypeLoginViewDelegate {
 public:
  static std::shared_ptr<BackView> make(const ui::Rect& frame);
  // The panel's size: 270 by 210 on a screen 320 wide, scaled with the width.
  static ui::Size panelSize();
  explicit BackView(const ui::Rect& frame);

  std::shared_ptr<TwoTypeLoginView> phoneLoginView;
  std::shared_ptr<TwoTypeLoginView> QZLoginView;
  std::weak_ptr<BackViewDelegate> delegate;
  // YES while the phone form is the one in place.
  bool displayingPrimary = true;
  // The screen the overlay shows over, set at each presentation (weakly:
  // the overlay sits in its view).
  std::weak_ptr<ui::ViewController> tempVc;

  // Flips to the other form; the side changes once the flip has finished.
  void changeDown();
  // Closes the overlay from the panel.
  void cancelDown();
  void loginDownWithType(int type) override;
  void getCodeDown() override;
  void checkBtnClick() override;
  void agreeBtnClick() override;
  void hiddenKeyBoard();

  // The field of that tag in either form.
  std::shared_ptr<ui::TextField> field(int tag);
  // Puts the phone form in place at once.
  void showPhoneForm(bool markDisplayed);
  // Flies the panel out at the lower left; then the screen's navigation bar
  // comes back (except over the home screen), the panel waits at
  // (`restingX`, minus its width) turned away, the phone form is put back
  // and the overlay leaves the screen.
  void leaveScreen(double restingX);
  // Places the panel, turned by `angle`, so that its frame upright would be `frame`.
  void placeTurned(const ui::Rect& frame, double angle);

 private:
  void wire();
};

}  // namespace mirevo

#pragma once

#include <memory>

#include "Classes/App/BaseUIView.h"
#include "Classes/Login/LoginView/LogInTextField.h"
#include "Classes/Login/LoginView/LoginFormParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// Tags of the login forms' fields, by which the panel and the overlay find them.
inline constexpr int kPhoneFieldTag = 5666;
inline constexpr int kCodeFieldTag = 5667;
inline constexpr int kMakerNameFieldTag = 5668;
inline constexpr int kMakerPasswordFieldTag = 5669;

// What a login form tells its panel; every operation is optional.
class TwoTypeLoginViewDelegate {
 public:
  virtual ~TwoTypeLoginViewDelegate() = default;
  virtual void getCodeDown() {}
  // The form's type: 1 maker account, 0 phone.
  virtual void loginDownWithType(int) {}
  virtual void checkBtnClick() {}
  virtual void agreeBtnClick() {}
};

// One login form: the phone form (number, SMS code with its get-code button
// and countdown label, the agreement box) or the maker-account form (name
// and password). It checks lengths as the user types, raises its panel
// above the keyboard, and reports taps to the panel; the overlay does the
// signing in. Sizes scale with the screen's width over 320.
class TwoTypeLoginView : public BaseUIView, public ui::TextFieldDelegate {
 public:
  static constexpr const char* kGetCodeTitle = login_form::kGetCodeTitle;

  static std::shared_ptr<TwoTypeLoginView> make(const ui::Rect& frame, bool isQZLogin);
  TwoTypeLoginView(const ui::Rect& frame, bool isQZLogin);

  std::shared_ptr<ui::Button> backBtn;
  std::shared_ptr<ui::Button> cancelBtn;
  std::shared_ptr<ui::Button> getCodeBtn;
  std::shared_ptr<ui::Label> timeLab;
  std::shared_ptr<ui::Button> qzConfirmBtn;
  std::shared_ptr<ui::Button> confirmBtn;
  std::shared_ptr<ui::Button> checkRegBtn;
  std::shared_ptr<ui::Button> agreeRegBtn;
  std::shared_ptr<ui::Label> agreeLabel;
  const bool isQZLogin;
  std::weak_ptr<TwoTypeLoginViewDelegate> delegate;

  // The form's field of that tag, if it has one.
  std::shared_ptr<ui::TextField> field(int tag);

  void confirmDown();
  void codeDown();
  void checkBtnDown();
  // Ticks or unticks the agreement; the confirm button's colour follows.
  void agreeBtnDown();
  // At most 11 characters in the phone field, 10 in the code field: the
  // one over the limit is taken back (one per change).
  void telLength(ui::TextField& field);
  void codeLenth(ui::TextField& field);

  void textFieldDidBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

 private:
  void addInputRow(double y, int tag, double fieldWidth);
  void wire();
  std::shared_ptr<ui::ImageView> secondRow_;
};

}  // namespace mirevo

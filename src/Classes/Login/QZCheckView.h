#pragma once

#include <memory>
#include <optional>

#include "Classes/App/BaseUIView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// Tags of the bind-phone form's fields, by which the overlay finds them.
inline constexpr int kBindPhoneFieldTag = 5678;
inline constexpr int kBindCodeFieldTag = 5679;

// What the bind-phone form tells its panel; every operation is optional.
class QZLoginViewDelegate {
 public:
  virtual ~QZLoginViewDelegate() = default;
  virtual void getCodeDown() {}
  virtual void loginDownWithType() {}
};

// The bind-phone form: the phone number, the SMS code with its get-code
// button and countdown label, and the confirm button. It keeps the number
// to 11 characters, raises its panel above the keyboard and reports taps
// to the panel; the overlay does the binding.
class QZCheckView : public BaseUIView, public ui::TextFieldDelegate {
 public:
  static constexpr const char* kTitle = "绑定手机号";

  static std::shared_ptr<QZCheckView> make(const ui::Rect& frame);
  explicit QZCheckView(const ui::Rect& frame);

  std::shared_ptr<ui::Button> backBtn;
  std::shared_ptr<ui::Button> cancelBtn;
  std::shared_ptr<ui::Button> getCodeBtn;
  std::shared_ptr<ui::Label> timeLab;
  std::shared_ptr<ui::Button> confirmBtn;
  std::weak_ptr<QZLoginViewDelegate> delegate;

  std::shared_ptr<ui::TextField> field(int tag);

  void codeDown();
  void confirmDown();
  void telLength(ui::TextField& field);

  void textFieldDidBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

 private:
  void wire();
};

}  // namespace mirevo

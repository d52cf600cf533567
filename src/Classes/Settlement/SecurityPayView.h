#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Settlement/SecurityPayModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mirevo {

// The payment-password row of the order confirmation: a hidden-entry field
// the order's submission reads. The password stays in the field only: it
// is never logged or kept elsewhere, and the screen empties it after each
// submission; it stays while a page is pushed over the screen (the assets
// page), which the buyer returns from to order.
class SecurityPayView : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr int kFieldTag = 1181145;
  static constexpr int kFrameTag = 1181146;
  static constexpr int kButtonTag = 1181145;

  static std::shared_ptr<SecurityPayView> initWithFrame(const ui::Rect& frame);

  void setupUI();
  const std::shared_ptr<SecurityPayModel>& spModel() const { return spModel_; }
  // Keeps the model and builds the row anew (typed text is gone).
  void setSpModel(std::shared_ptr<SecurityPayModel> model);

  std::string getPayPasswords() const;
  void clearPassword();
  // Marks the input as wrong: a red 1-point border round the input frame.
  void setRedText();

  // The strip with the open or retrieve-password button; built on demand,
  // the row as shown has none.
  std::shared_ptr<ui::View> promotionView();
  // Acts only for the button's tag and a model naming both an address and
  // an operation; nothing further follows.
  bool buttonAction(const ui::View& sender) const;

  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;

  std::shared_ptr<ui::TextField> passwordField() const;
  std::shared_ptr<ui::View> inputFrame() const;

 private:
  using ui::View::View;
  std::shared_ptr<ui::View> payBlockView();

  std::shared_ptr<SecurityPayModel> spModel_;
  std::shared_ptr<ui::View> block_;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace mirevo {

// The feedback screen: a signed-in user sends a free-text opinion to the
// operator ("/user/addfeedback"). The text area shows the invitation while
// it is not being edited; what is typed lives only while editing. Sending
// asks for a login when nobody is signed in; the reply's alert closes the
// screen. Main thread only.
class MineContactViewController : public BaseViewController,
                                  public ui::TextViewDelegate,
                                  public ui::AlertViewDelegate {
 public:
  static constexpr const char* kInvitation =
      "我们知道我们的业务还不成熟，还有许多需要改进的地方，所以我们需要您的吐槽来帮助我们发现问题。您的意见是我们前进的动力^-^";

  // What the text area shows while it is not being edited; the openers set
  // it and the screen puts its own invitation in place when its view loads.
  std::string textViewTextStr;

  void viewDidLoad() override;

  // The feedback banner request; its text is not shown.
  void getFeedBack();
  // The send button.
  void sendDown();

  void textViewDidBeginEditing(ui::TextView& textView) override;
  void textViewDidEndEditing(ui::TextView& textView) override;
  void textViewDidChange(ui::TextView& textView) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

 private:
  void post(const std::string& functionId, Json params, BrisaRequestSetup::FinishBlock finish);
  void handleFeedbackReply(const Json* reply);
  void setBackEnabled(bool enabled);

  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Label> invitationLabel_;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo

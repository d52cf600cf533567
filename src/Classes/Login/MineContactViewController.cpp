/*
 * Runs the feedback screen: a send button on the right of the bar, an invitation label sized to
 * its text, and a bordered text box. On load it asks the gateway for the feedback banner. On send,
 * feedback_rules decides from the text and the sign-in state whether to warn, to ask for a sign-in
 * through the login overlay, or to post the feedback with the account's pin. A reply that closes
 * the screen shows an alert with the back button disabled, and the alert's button re-enables it
 * and pops the screen. The network object and the text box are both made in viewDidLoad, and the
 * request paths check one of them before going on.
 */
#include "Classes/Login/MineContactViewController.h"

#include "Classes/Login/AccountManager.h"
#include "Classes/Login/FeedbackRules.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Common/CommonFunction.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace mirevo {

void MineContactViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The views below sit at fixed offsets (the label at y 79), so the automatic scroll-view inset
  // is turned off.
  automaticallyAdjustsScrollViewInsets = false;
  brisaNetWork_ = std::make_shared<BrisaNetWork>();
  const auto me = self<MineContactViewController>();
  const double w = ui::Screen::main().bounds().width();

  auto send = std::make_shared<ui::Button>(ui::Rect{0, 0, 50, 32});
  send->setBackgroundColor(ui::Color::rgb255(102, 206, 155));
  send->setTitle("发送");
  send->setTitleColor(ui::Color::whiteColor());
  send->addTarget(me, &MineContactViewController::sendDown, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(send), false);

  const ui::Font labelFont = ui::Font::systemFont(12);
  // Measures the invitation at 12 points in a width of w − 30, so the multi-line label shows all
  // of it; the text box starts 20 below it.
  const double labelHeight = CommonFunction::getStringSize(kInvitation, w - 30, labelFont).height;
  invitationLabel_ = std::make_shared<ui::Label>(ui::Rect{15, 79, w - 30, labelHeight});
  invitationLabel_->setFont(labelFont);
  invitationLabel_->setNumberOfLines(0);
  invitationLabel_->setTextColor(hexColor("#463417"));
  invitationLabel_->setText(kInvitation);
  view()->addSubview(invitationLabel_);

  textView_ = std::make_shared<ui::TextView>(ui::Rect{15, invitationLabel_->bottom() + 20, w - 30, w * 200 / 320});
  textView_->setBackgroundColor(ui::Color::whiteColor());
  textView_->setTextColor(ui::Color::lightGrayColor());
  textView_->setFont(ui::Font::systemFont(15));
  textView_->layer().cornerRadius = 10;
  textView_->layer().borderWidth = 1;
  textView_->layer().borderColor = ui::Color::lightGrayColor();
  textView_->accessibilityIdentifier = "feedbackText";
  // The screen is the box's delegate, which gives it the begin, end and change of editing below.
  textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
  view()->addSubview(textView_);

  // The box opens showing the placeholder, and textViewTextStr keeps that text for when editing
  // ends.
  textViewTextStr = feedback_rules::kPlaceholder;
  textView_->setText(textViewTextStr);
  getFeedBack();
}

// Every request here is a POST with empty special parameters; the last callback does nothing.
void MineContactViewController::post(const std::string& functionId, Json params,
                                     BrisaRequestSetup::FinishBlock finish) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "POST";
  setup->params = std::move(params);
  setup->specialParams = Json::object();
  brisaNetWork_->startWithSetup(setup, std::move(finish), [] {});
}

void MineContactViewController::getFeedBack() {
  if (!brisaNetWork_) return;  // the view is not loaded yet
  // The reply is read and dropped: nothing on this screen shows it.
  post("user/showfeedbackbanner", Json{{"bannerType", feedback_rules::kFeedbackBannerType}},
       [](const sys::Result<Json>& outcome) {
         (void)feedback_rules::bannerText(outcome.ok() ? &outcome.value() : nullptr);
       });
}

// Beginning to edit always clears the box, placeholder or earlier text alike.
void MineContactViewController::textViewDidBeginEditing(ui::TextView& area) { area.setText(""); }

// Ending editing puts textViewTextStr back into the box, whatever was typed.
void MineContactViewController::textViewDidEndEditing(ui::TextView& area) { area.setText(textViewTextStr); }

void MineContactViewController::textViewDidChange(ui::TextView& area) {
  // editingCut gives a value only when the text must be shortened; the shortened text replaces the
  // box's text and a warning is shown.
  if (auto cut = feedback_rules::editingCut(area.text())) {
    area.setText(std::move(*cut));
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(
        std::string(feedback_rules::kTooLongWhileEditing));
  }
}

void MineContactViewController::sendDown() {
  if (!textView_) return;
  auto& account = AccountManager::shareInstance();
  // Read before the resignFirstResponder at the end, because ending editing puts textViewTextStr
  // back into the box.
  const std::string text = textView_->text();
  const auto decision = feedback_rules::sendDecision(text, account.isLogin);
  switch (decision.kind) {
    case feedback_rules::SendDecision::Kind::ShowMessage:
      WaitDialog::sharedWaitDialog().showFailDialogWithMsg(decision.message);
      return;
    case feedback_rules::SendDecision::Kind::AskForLogin:
      // After the sign-in the user sends again.
      LoginView::shareInstance().addSelfToVC(self<MineContactViewController>(), [] {}, [] {}, [] {});
      return;
    case feedback_rules::SendDecision::Kind::Send:
      break;
  }
  post("/user/addfeedback", feedback_rules::feedbackParams(account.pin(), text),
       [keep = self<MineContactViewController>()](const sys::Result<Json>& outcome) {
         keep->handleFeedbackReply(outcome.ok() ? &outcome.value() : nullptr);
       });
  textView_->resignFirstResponder();
}

void MineContactViewController::handleFeedbackReply(const Json* reply) {
  const auto outcome = feedback_rules::feedbackOutcome(reply);
  if (outcome.kind != feedback_rules::FeedbackOutcome::Kind::ClosingAlert) {
    showFailMessage(outcome.text);
    return;
  }
  // The back button stays off while the alert is up, so the screen can only be left through the
  // alert's button.
  setBackEnabled(false);
  ui::AlertView::make(outcome.text.value_or(""), "", std::static_pointer_cast<ui::AlertViewDelegate>(
                                                         self<MineContactViewController>()),
                      std::nullopt, {"ok"})
      ->show();
}

// Any button index re-enables back and pops the screen.
void MineContactViewController::clickedButtonAtIndex(ui::AlertView&, int) {
  setBackEnabled(true);
  if (const auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

void MineContactViewController::setBackEnabled(bool enabled) {
  // Without a left item nothing changes; otherwise the item is toggled and so is its custom view
  // when that view is a control.
  const auto back = navigationItem()->leftBarButtonItem();
  if (!back) return;
  back->setEnabled(enabled);
  if (const auto control = std::dynamic_pointer_cast<ui::Control>(back->customView())) control->setEnabled(enabled);
}

}  // namespace mirevo

/*
 * A shared overlay that presents the BackView panel over a screen and runs the sign-in flows
 * behind its forms. addSelfToVC stores the presenting screen and the success blocks, parks the
 * panel and flies it in. goOut sends it away through the panel. The code request is two calls:
 * getSMSToken and then getMobileSign, with a countdown after the second. A phone sign-in sends
 * login/login and stores the account record. A maker sign-in goes through the user SDK, waits for
 * its login notification, binds with login/autoBind and stores the record. The running flags
 * telLoginRunning_ and bindRunning_ block repeated taps until storeSignIn or a failure clears
 * them. Every request reply goes through send, which drops the reply once the overlay is gone.
 */
#include "Classes/Login/LoginView/LoginView.h"

#include <numbers>

#include "Classes/Login/AccountManager.h"
#include "Classes/Login/AgreementPage.h"
#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Classes/Login/LoginView/LoginRules.h"
#include "Classes/Login/LoginView/TimeReduce.h"
#include "Classes/Login/UserManager.h"
#include "Classes/Login/UserModel.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

// The reachability probe watches this host, read as the LOGIN_PROBE_HOST setting.
const sys::Setting kLoginProbeHost{"LOGIN_PROBE_HOST", "www.example.com"};

namespace {

namespace rules = login_rules;

constexpr double kFormFlyDuration = 0.4;
// The notification through which a maker login failure arrives with its message.
constexpr const char* kVbErrorNotification = "vbError";

// Where the panel rests while the overlay is shown.
ui::Rect restingFrame() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const ui::Size size = BackView::panelSize();
  // E.g. a 375×667 screen gives (29.3, 175.0).
  return {screen.width() * 25 / 320, screen.height() * 149 / 568, size.width, size.height};
}

std::string trimmed(const std::string& text) {
  const Json value = commonUtilityTable.safeTrimmedString(Json(text));
  // A trimmed value that is not a string is treated as empty.
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

LoginView& LoginView::shareInstance() { return sys::Singleton<LoginView>::get(); }

std::shared_ptr<LoginView> LoginView::makeSharedInstance() {
  auto overlay = std::make_shared<LoginView>(ui::Screen::main().bounds());
  const auto me = std::static_pointer_cast<LoginView>(overlay);
  // These links need the overlay's shared pointer, so they are made here rather than in the
  // constructor. The panel holds its delegate weakly.
  overlay->back->delegate = std::static_pointer_cast<BackViewDelegate>(me);
  // A weak capture keeps the tap recognizer from holding the overlay alive.
  login_form::onBackdropTap(*overlay->dimming_, [weak = std::weak_ptr<LoginView>(me)] {
    if (const auto self = weak.lock()) self->tapDown();
  });
  return overlay;
}

LoginView::LoginView(const ui::Rect& frame)
    : BaseUIView(frame),
      brisaNetWork_(std::make_shared<BrisaNetWork>()),
      probe_(sys::Reachability::reachabilityWithHostName(kLoginProbeHost.value())) {
  dimming_ = login_form::addBackdrop(*this);

  const ui::Size panel = BackView::panelSize();
  // The panel starts at the overlay's right edge, three quarters turned, until addSelfToVC parks
  // it.
  back = BackView::make({width(), 0, panel.width, panel.height});
  back->layer().cornerRadius = 5;
  back->setTransform(ui::AffineTransform::rotation(3 * std::numbers::pi / 2));
  back->displayingPrimary = true;
  back->clipsToBounds = true;
  addSubview(back);
}

// ---------------------------------------------------------------- showing

void LoginView::addSelfToVC(const std::shared_ptr<ui::ViewController>& controller, Block telSuccessBlock,
                            Block qzSuccessBlock, Block telAndQz) {
  // A null controller leaves everything, including the stored blocks, as it was.
  if (!controller) return;
  if (const auto stack = controller->navigationController()) stack->setNavigationBarHidden(true);
  observeLogins();
  telBlock = std::move(telSuccessBlock);
  qzBlock = std::move(qzSuccessBlock);
  tempVc = controller;
  back->tempVc = controller;
  telAndQzBlock = std::move(telAndQz);
  // Whichever form was showing when the panel last left, the phone form is back in place before
  // the fly-in.
  back->showPhoneForm(true);
  const ui::Size panel = BackView::panelSize();
  // The panel is parked above the right edge in the pose comeIn animates from.
  back->placeTurned({width(), -width(), panel.width, panel.height}, 3 * std::numbers::pi / 2);
  // The agreement is ticked again at each presentation.
  back->phoneLoginView->agreeRegBtn->setSelected(true);
  back->phoneLoginView->confirmBtn->setBackgroundColor(ui::Color::rgb255(236, 105, 99));
  controller->view()->addSubview(shared_from_this());
  comeIn();
}

void LoginView::observeLogins() {
  // From the first presentation on, for the life of the process: a maker
  // login that ends while the overlay is closed is still bound.
  if (observing_) return;
  // The flag is set before registering, so later presentations add no duplicate observers.
  observing_ = true;
  auto& center = sys::NotificationCenter::defaultCenter();
  const auto weak = weakSelf<LoginView>();
  // The registrations are held in the ScopedObserver members, so they live as long as the overlay.
  loginObserver_ = sys::ScopedObserver(center, center.addObserver(kUserLoginNotification, [weak](const auto&) {
    if (const auto self = weak.lock()) self->getQZSuccess();
  }));
  failObserver_ = sys::ScopedObserver(center, center.addObserver(kVbErrorNotification, [weak](const auto& n) {
    if (const auto self = weak.lock()) self->getQZFail(n);
  }));
}

void LoginView::comeIn() {
  ui::View::animate(
      kFormFlyDuration,
      [&] {
        // A full turn brings the panel upright as it flies to its resting frame.
        back->setTransform(ui::AffineTransform::rotation(2 * std::numbers::pi));
        back->setFrame(restingFrame());
      },
      [weak = weakSelf<LoginView>()](bool) {
        const auto self = weak.lock();
        if (!self) return;
        // The phone field takes the keyboard once the panel has arrived.
        if (const auto phone = self->back->field(kPhoneFieldTag)) phone->becomeFirstResponder();
      });

  // A code asked for less than a minute ago keeps its button blocked.
  const auto& form = *back->phoneLoginView;
  login_form::showGetCodeState(form.getCodeBtn, form.timeLab);
  setTempVcBarHidden(true);
}

// The overlay's width is the x where the panel waits until the next presentation.
void LoginView::goOut() { back->leaveScreen(width()); }

void LoginView::tapDown() { goOut(); }

void LoginView::setTempVcBarHidden(bool hidden) const {
  const auto screen = tempVc.lock();
  if (!screen) return;
  if (const auto stack = screen->navigationController()) stack->setNavigationBarHidden(hidden);
}

void LoginView::fromReg() { setTempVcBarHidden(true); }

// ---------------------------------------------------------------- helpers

void LoginView::send(const std::string& functionId, Json params, Json specialParams, ReplyHandler handler) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "POST";
  setup->params = std::move(params);
  setup->specialParams = std::move(specialParams);
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weakSelf<LoginView>(), handler = std::move(handler)](const sys::Result<Json>& outcome) {
        const auto self = weak.lock();
        if (!self) return;
        handler(*self, outcome.ok() ? &outcome.value() : nullptr);
      },
      [] {});
}

void LoginView::addDeviceFields(Json& params) {
  params["platCode"] = "ios";
  params["platVersion"] = "1.0";
  params["deviceToken"] = AccountManager::shareInstance().uuid;
}

void LoginView::recordClick(const std::string& event) {
  ClickArguments click;
  click.pageParam = "";
  click.eventId = event;
  click.eventFunc = event;
  click.nextPageName = "";
  click.nextPageParam = "";
  uploadClick(click);
}

void LoginView::showMessage(const std::string& message) const {
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(message);
}

std::string LoginView::fieldText(int tag) {
  const auto input = back->field(tag);
  return input ? input->text() : std::string();
}

void LoginView::emptyFields(int firstTag, int secondTag) {
  for (int tag : {firstTag, secondTag}) {
    // A tag found in neither form is skipped.
    if (const auto input = back->field(tag)) input->setText("");
  }
}

// ---------------------------------------------------------------- SMS code

void LoginView::getCodeDown() {
  // Reachability is checked before the input, so an offline user sees the network message first.
  if (probe_->currentReachabilityStatus() == sys::NetworkStatus::NotReachable) {
    showMessage(rules::kNetworkDown);
    return;
  }
  if (const auto problem = rules::getCodeProblem(fieldText(kPhoneFieldTag))) {
    showMessage(*problem);
    return;
  }
  recordClick("getCodeDown");
  send("gw/getSMSToken", Json::object(), Json::object(), [](LoginView& self, const Json* reply) {
    if (!self.codeReplyHolds(reply)) return;
    // A missing or structured result sends an empty token to the second request.
    self.tokenStr = rules::resultText(*reply).value_or("");
    self.getToken();
  });
}

bool LoginView::codeReplyHolds(const Json* reply) const {
  switch (rules::replyState(reply)) {
    case rules::ReplyState::None:
      showMessage(rules::kNoReply);
      return false;
    case rules::ReplyState::Refused:
      showMessage(rules::kCodeRequestFailed);
      return false;
    case rules::ReplyState::Accepted:
      break;
  }
  return true;
}

void LoginView::getToken() {
  // One tap therefore records two "getCodeDown" clicks: one per request.
  recordClick("getCodeDown");
  send("login/getMobileSign", Json{{"mobile", fieldText(kPhoneFieldTag)}}, Json{{"token", tokenStr}},
       [](LoginView& self, const Json* reply) {
         if (!self.codeReplyHolds(reply)) return;
         // The countdown starts only once the second request is accepted.
         TimeReduce::setLastTime();
         const auto& form = *self.back->phoneLoginView;
         TimeReduce::timeingUpWithLabel(form.timeLab, TimeReduce::getLastTime(), form.getCodeBtn);
       });
}

// ---------------------------------------------------------------- phone sign-in

void LoginView::telLoginDown() {
  // A second tap while the sign-in runs sends nothing.
  if (telLoginRunning_) return;
  const auto& form = *back->phoneLoginView;
  // With the agreement unticked, telLoginProblem always returns its first message, so the
  // dereference has a value.
  if (!form.agreeRegBtn->isSelected()) {
    showMessage(*rules::telLoginProblem(false, "", ""));
    return;
  }
  for (int tag : {kPhoneFieldTag, kCodeFieldTag}) {
    if (const auto input = back->field(tag)) input->resignFirstResponder();
  }
  // The fields are read after they give up the keyboard.
  const std::string phone = fieldText(kPhoneFieldTag);
  const std::string code = fieldText(kCodeFieldTag);
  if (const auto problem = rules::telLoginProblem(true, phone, code)) {
    showMessage(*problem);
    return;
  }
  Json params = Json::object();
  params["mobile"] = phone;
  params["deviceId"] = sys::DeviceInfo::current().identifierForVendor();
  params["signKey"] = code;
  addDeviceFields(params);
  recordClick("telLoginDown");
  // Set just before sending. Every failure branch clears it, and storeSignIn clears it once the
  // record is written.
  telLoginRunning_ = true;
  // The account takes the number as it was sent: the field stays editable meanwhile.
  send("login/login", std::move(params), Json::object(), [phone](LoginView& self, const Json* reply) {
    switch (rules::replyState(reply)) {
      case rules::ReplyState::None:
        self.telLoginRunning_ = false;
        self.showMessage(rules::kNoReply);
        break;
      case rules::ReplyState::Refused:
        self.telLoginRunning_ = false;
        self.showMessage(rules::kWrongCode);
        break;
      case rules::ReplyState::Accepted:
        self.finishPhoneSignIn(phone, *reply);
        break;
    }
  });
}

void LoginView::finishPhoneSignIn(const std::string& phone, const Json& reply) {
  const auto pin = rules::signedInPin(reply);
  // An accepted reply without a pin still fails.
  if (!pin) {
    telLoginRunning_ = false;
    showMessage(rules::kSignInFailed);
    return;
  }
  auto& account = AccountManager::shareInstance();
  // The record starts from the stored user data, and these keys overwrite it.
  auto record = account.userDataDic();
  record["userName"] = phone;
  record["tel"] = phone;
  record["login"] = "1";
  record["pin"] = *pin;
  record["isQzLogin"] = "0";
  // The member pointer lets one store routine clear whichever flag started the sign-in.
  storeSignIn(record, &LoginView::telLoginRunning_, [](LoginView& self) {
    self.emptyFields(kPhoneFieldTag, kCodeFieldTag);
    if (const Block done = self.telBlock) done();
  });
}

void LoginView::storeSignIn(const AccountManager::Record& record, bool LoginView::*running,
                            std::function<void(LoginView&)> finish) {
  // A sign-in stands only once its record is stored; it runs until then.
  AccountManager::shareInstance().writeTable(
      record, [weak = weakSelf<LoginView>(), running, finish = std::move(finish)](bool stands) {
        const auto self = weak.lock();
        if (!self) return;
        (*self).*running = false;
        if (!stands) {
          self->showMessage(rules::kSignInFailed);
          return;
        }
        self->showMessage(rules::kSignedIn);
        // Order: the message, the success notification, the fly-out, then the flow's own finish,
        // so the success blocks run while the panel leaves.
        sys::NotificationCenter::defaultCenter().post(kLoginSuccessNotification);
        self->goOut();
        finish(*self);
      });
}

// ---------------------------------------------------------------- maker account

bool LoginView::makerSignInRunning() const {
  // Also true while the user manager's login service blocks requests, which covers the SDK stage
  // before bindRunning_ is set.
  return bindRunning_ || UserManager::sharedUserManager().loginService()->requestBlocked();
}

void LoginView::QZLoginDown() {
  // A second tap while the sign-in runs sends nothing.
  if (makerSignInRunning()) return;
  recordClick("QZLoginDown");
  // The password is trimmed like the name, and only its lower-hex MD5 is sent.
  const std::string name = trimmed(fieldText(kMakerNameFieldTag));
  const auto digest = commonUtilityTable.md5LowerHex(Json(trimmed(fieldText(kMakerPasswordFieldTag))));
  if (const auto problem = rules::makerLoginProblem(name, digest)) {
    showMessage(*problem);
    return;
  }
  auto model = std::make_shared<UserModel>();
  model->userName = name;
  model->password = digest;
  // The account takes the name as it was sent: the field stays editable meanwhile.
  sentMakerName_ = name;
  auto& session = UserManager::sharedUserManager();
  // Any earlier SDK login is cancelled before the new one starts.
  session.cancelHandle();
  session.loginSdkWithModel(model, "");
}

void LoginView::getQZSuccess() {
  // Runs on every login notification while the overlay exists, even when it is closed.
  const auto ticketPin = UserManager::sharedUserManager().getUserPin();
  if (!ticketPin) {
    showMessage(rules::kSignInFailed);
    return;
  }
  Json params = Json::object();
  params["pin"] = *ticketPin;
  params["deviceId"] = sys::DeviceInfo::current().identifierForVendor();
  addDeviceFields(params);
  bindRunning_ = true;
  // The name is captured when the bind starts, not when its reply arrives.
  send("login/autoBind", std::move(params), Json::object(), [name = sentMakerName_](LoginView& self, const Json* reply) {
    switch (rules::replyState(reply)) {
      case rules::ReplyState::None:
        self.bindRunning_ = false;
        self.showMessage(rules::kNoReply);
        break;
      case rules::ReplyState::Refused:
        self.bindRunning_ = false;
        self.showMessage(rules::bindRefusalMessage(*reply));
        // A refusal clears the maker fields; a missing reply leaves them as typed.
        self.emptyFields(kMakerNameFieldTag, kMakerPasswordFieldTag);
        break;
      case rules::ReplyState::Accepted:
        self.finishMakerSignIn(name, *reply);
        break;
    }
  });
}

void LoginView::finishMakerSignIn(const std::string& makerName, const Json& reply) {
  const auto pin = rules::signedInPin(reply);
  // Both the gateway's pin and the SDK's ticket pin must be present.
  const auto ticketPin = UserManager::sharedUserManager().getUserPin();
  if (!pin || !ticketPin) {
    bindRunning_ = false;
    showMessage(rules::kSignInFailed);
    return;
  }
  auto& account = AccountManager::shareInstance();
  auto record = account.userDataDic();
  record["userName"] = makerName;
  record["tel"] = "";
  record["login"] = "1";
  record["pin"] = *pin;
  record["qzPin"] = *ticketPin;
  record["isQzLogin"] = "1";
  storeSignIn(record, &LoginView::bindRunning_, [](LoginView& self) {
    // The phone form is put back without an animation and without touching displayingPrimary.
    self.back->showPhoneForm(false);
    if (const Block done = self.qzBlock) done();
    self.emptyFields(kMakerNameFieldTag, kMakerPasswordFieldTag);
  });
}

void LoginView::getQZFail(const sys::Notification& notification) {
  // Only a std::string object carries a message; anything else gives none.
  const auto* text = std::any_cast<std::string>(&notification.object);
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(text ? std::optional<std::string>(*text) : std::nullopt);
}

// ---------------------------------------------------------------- agreement

void LoginView::checkBtnClick() {
  send("gw/getRegister", Json::object(), Json::object(), [](LoginView& self, const Json* reply) {
    const auto page = agreementPageForReply(reply);
    // A reply that yields no agreement page shows the failure message.
    if (!page) {
      self.showMessage(rules::kAgreementFailed);
      return;
    }
    page->isRegWeb = true;
    page->delegate = std::static_pointer_cast<WebViewDelegate>(self.self<LoginView>());
    const auto screen = self.tempVc.lock();
    // The page is pushed only while the presenting screen and its navigation stack still exist.
    if (const auto stack = screen ? screen->navigationController() : nullptr) stack->pushViewController(page, true);
  });
}

}  // namespace mirevo

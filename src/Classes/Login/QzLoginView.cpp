/*
 * Runs the bind-phone overlay. makeSharedInstance links the panel's taps and the backdrop tap to
 * the overlay. addSelfToVC keeps the success block, adds the overlay to the controller's view and
 * flies the panel in. Both requests first check the probe host's last status and the form's rules,
 * then go out as gateway GETs through send, whose handlers run only while the overlay lives. A
 * binding sets bindRunning_ so that a second confirm returns early; a lost or refused reply clears
 * it at once, and an accepted one clears it only when finishBinding's record write answers.
 */
#include "Classes/Login/QzLoginView.h"

#include <numbers>

#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/BackView.h"
#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Classes/Login/LoginView/LoginRules.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TimeReduce.h"
#include "Classes/Login/QzLoginRules.h"
#include "Classes/Login/UserManager.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

namespace rules = login_rules;

constexpr double kLoginFlyDuration = 0.4;
constexpr const char* kLogComponent = "QzLoginView";

// Every message of the overlay, the success one included, goes through the wait dialog's
// fail-message call.
void showMessage(const std::string& message) { WaitDialog::sharedWaitDialog().showFailDialogWithMsg(message); }

}  // namespace

QzLoginView& QzLoginView::shareInstance() { return sys::Singleton<QzLoginView>::get(); }

std::shared_ptr<QzLoginView> QzLoginView::makeSharedInstance() {
  auto overlay = std::make_shared<QzLoginView>(ui::Screen::main().bounds());
  // Set here rather than in the constructor, because the shared pointer to the overlay exists only
  // once make_shared has returned.
  overlay->back->delegate = std::static_pointer_cast<QZBackViewDelegate>(overlay);
  // A weak capture: the backdrop belongs to the overlay, so a strong one would make the overlay
  // own itself through its own subview.
  login_form::onBackdropTap(*overlay->dimming_, [weak = std::weak_ptr<QzLoginView>(overlay)] {
    if (const auto self = weak.lock()) self->tapDown();
  });
  return overlay;
}

QzLoginView::QzLoginView(const ui::Rect& frame)
    : ui::View(frame),
      brisaNetWork_(std::make_shared<BrisaNetWork>()),
      // The login overlay's probe host: its last known status, never a probe.
      probe_(sys::Reachability::reachabilityWithHostName(kLoginProbeHost.value())) {
  dimming_ = login_form::addBackdrop(*this);

  const ui::Size panel = BackView::panelSize();
  // The panel starts just past the right edge (x = width()) and turned by 3π/2; comeIn turns it to
  // 2π, so it swings a quarter turn as it flies in.
  back = QZBackView::make({width(), 0, panel.width, panel.height});
  back->placeTurned({width(), 0, panel.width, panel.height}, 3 * std::numbers::pi / 2);
  addSubview(back);
}

// ---------------------------------------------------------------- showing

void QzLoginView::addSelfToVC(const std::shared_ptr<ui::ViewController>& controller, Block telSuccessBlock) {
  // Without a controller nothing is shown, and the block of the last showing stays.
  if (!controller) return;
  telBlock = std::move(telSuccessBlock);
  controller->view()->addSubview(self<QzLoginView>());
  comeIn();
}

void QzLoginView::comeIn() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const ui::Size panel = BackView::panelSize();
  ui::View::animate(kLoginFlyDuration, [&] {
    back->setTransform(ui::AffineTransform::rotation(2 * std::numbers::pi));
    // Scaled from a 320 by 568 layout: on that screen the panel lands at (25, 149), and on a
    // larger one at the same proportions.
    back->setFrame({screen.width() * 25 / 320, screen.height() * 149 / 568, panel.width, panel.height});
  });

  // A code asked for less than a minute ago, here or in the login overlay,
  // keeps the button blocked.
  const auto& form = *back->phoneLoginView;
  login_form::showGetCodeState(form.getCodeBtn, form.timeLab);
}

void QzLoginView::goOut() { back->leaveScreen(width()); }

// A tap on the dimming only flies the panel out; a binding in flight goes on and its handler still
// runs.
void QzLoginView::tapDown() { goOut(); }

// ---------------------------------------------------------------- helpers

std::shared_ptr<ui::TextField> QzLoginView::field(int tag) const { return back->phoneLoginView->field(tag); }

// A missing field reads as empty, which bindProblem treats as a field not filled in.
std::string QzLoginView::fieldText(int tag) const {
  const auto input = field(tag);
  return input ? input->text() : std::string();
}

// Any status other than NotReachable counts as reachable.
bool QzLoginView::probeHostReachable() const {
  return probe_->currentReachabilityStatus() != sys::NetworkStatus::NotReachable;
}

void QzLoginView::send(const std::string& functionId, Json params, ReplyHandler handler) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "GET";
  setup->params = std::move(params);
  setup->specialParams = Json::object();
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weakSelf<QzLoginView>(), handler = std::move(handler)](const sys::Result<Json>& outcome) {
        const auto self = weak.lock();
        if (!self) return;
        handler(*self, outcome.ok() ? &outcome.value() : nullptr);
      },
      [] {});
}

// ---------------------------------------------------------------- SMS code

void QzLoginView::getCodeDown() {
  if (!probeHostReachable()) {
    showMessage(rules::kNetworkDown);
    return;
  }
  const std::string phone = fieldText(kBindPhoneFieldTag);
  if (const auto problem = rules::getCodeProblem(phone)) {
    showMessage(*problem);
    return;
  }
  send("login/getMobileSign", Json{{"mobile", phone}}, [](QzLoginView& self, const Json* reply) {
    switch (rules::replyState(reply)) {
      case rules::ReplyState::None:
        showMessage(rules::kNoReply);
        return;
      case rules::ReplyState::Refused:
        showMessage(rules::kCodeRequestFailed);
        return;
      case rules::ReplyState::Accepted:
        break;
    }
    // Stamped only after the gateway accepts, so a lost or refused request leaves the button free;
    // the countdown then reads that stamp back.
    TimeReduce::setLastTime();
    const auto& form = *self.back->phoneLoginView;
    TimeReduce::timeingUpWithLabel(form.timeLab, TimeReduce::getLastTime(), form.getCodeBtn);
  });
}

// ---------------------------------------------------------------- binding

void QzLoginView::telLoginDown() {
  // A confirm while a binding runs is dropped without a message.
  if (bindRunning_) return;
  if (!probeHostReachable()) {
    showMessage(rules::kNetworkDown);
    return;
  }
  // Both fields give up the keyboard before the checks below, so it closes even when a message
  // follows.
  for (int tag : {kBindPhoneFieldTag, kBindCodeFieldTag}) {
    if (const auto input = field(tag)) input->resignFirstResponder();
  }
  const std::string phone = fieldText(kBindPhoneFieldTag);
  const std::string code = fieldText(kBindCodeFieldTag);
  const auto ticketPin = UserManager::sharedUserManager().getUserPin();
  if (const auto problem = bind_rules::bindProblem(phone, code, ticketPin, AccountManager::shareInstance().pin())) {
    // Says what was missing, never what was typed.
    if (*problem == bind_rules::kIncomplete) sys::Log::debug(kLogComponent, "bind: a field is empty");
    showMessage(*problem);
    return;
  }
  // Set only after every check has passed, so an early return never leaves the overlay blocked.
  bindRunning_ = true;
  // The account takes the number as it was sent: the field stays editable meanwhile.
  send("login/bindMobilePin", bind_rules::bindParams(phone, *ticketPin, code),
       [phone](QzLoginView& self, const Json* reply) {
         switch (rules::replyState(reply)) {
           case rules::ReplyState::None:
             self.bindRunning_ = false;
             showMessage(rules::kNoReply);
             break;
           case rules::ReplyState::Refused:
             self.bindRunning_ = false;
             showMessage(rules::bindRefusalMessage(*reply));
             break;
           case rules::ReplyState::Accepted:
             // On Accepted, bindRunning_ stays set; finishBinding clears it once the record write
             // answers.
             self.finishBinding(phone);
             break;
         }
       });
}

void QzLoginView::finishBinding(const std::string& phone) {
  auto& account = AccountManager::shareInstance();
  // The account may have logged out meanwhile: a logged-in record without a pin is never written.
  if (account.pin().empty()) {
    bindRunning_ = false;
    showMessage(rules::kSignInFailed);
    return;
  }
  // The binding stands only once its record is stored; it runs until then.
  account.writeTable(bind_rules::boundRecord(account.userDataDic(), phone),
                     [weak = weakSelf<QzLoginView>()](bool stands) {
                       const auto self = weak.lock();
                       if (!self) return;
                       self->bindRunning_ = false;
                       if (!stands) {
                         showMessage(rules::kSignInFailed);
                         return;
                       }
                       // For this run only: the stored record keeps its own "isQzLogin".
                       AccountManager::shareInstance().isQZLogin = true;
                       showMessage(rules::kSignedIn);
                       // The order is message, notification, fly-out, then the opener's block.
                       sys::NotificationCenter::defaultCenter().post(kLoginSuccessNotification);
                       self->goOut();
                       // The block is copied first, so calling it keeps it alive even if it
                       // replaces telBlock.
                       if (const Block done = self->telBlock) done();
                     });
}

}  // namespace mirevo

/*
 * Builds the About screen by hand in viewDidLoad, sizing everything from the screen's bounds with
 * widths scaled over 320, and answers its three taps. Rating opens the store review address built
 * from the two settings. Feedback pushes the contact screen onto the navigation stack. The
 * agreement row asks the product gateway for the agreement and pushes the page built from its
 * reply. The network object is made in viewDidLoad, so the agreement tap does nothing before the
 * view has loaded.
 */
#include "Classes/Login/MineAboutViewController.h"

#include "Classes/Login/AgreementPage.h"
#include "Classes/Login/LoginView/LoginRules.h"
#include "Classes/Login/MineContactViewController.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {

const sys::Setting kAppStoreHost{"APP_STORE_HOST", "apps.example.com"};
const sys::Setting kAppStoreAppId{"APP_STORE_APP_ID", "900000001"};

namespace {

const ui::Color kLineColor = ui::Color::rgb255(232, 224, 211);

// Text in the screen's brown, centred; with no size given, the label keeps its default font.
std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, const std::string& text,
                                        std::optional<double> fontSize = std::nullopt) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(hexColor("#463417"));
  if (fontSize) label->setFont(ui::Font::systemFont(*fontSize));
  return label;
}

// A 1-point border in the shared line colour.
void addBorder(ui::View& view) {
  view.layer().borderWidth = 1;
  view.layer().borderColor = kLineColor;
}

}  // namespace

// Built on each call from the settings' current values.
std::string MineAboutViewController::reviewPageUrl() {
  return "itms-apps://" + kAppStoreHost.value() +
         "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + kAppStoreAppId.value();
}

void MineAboutViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  brisaNetWork_ = std::make_shared<BrisaNetWork>();
  const auto me = self<MineAboutViewController>();
  const ui::Rect screen = ui::Screen::main().bounds();
  const double w = screen.width();
  const double h = screen.height();
  auto& root = *view();

  // The icon is a quarter of the width, centred at x = 3w/8, with its top at w/8 + 64. On a 320
  // screen that is an 80-point square at (120, 104).
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{3 * w / 8, w / 8 + 64, w / 4, w / 4});
  icon->setImage(ui::Image::named("myappicon"));
  root.addSubview(icon);
  auto name = centredLabel({0, icon->bottom() + w * 20 / 320, w, 20}, "Mirevo");
  root.addSubview(name);

  // The box starts 10 left of the screen and is 20 wider than it, so its side borders fall off
  // screen and only the top and bottom lines show; the agreement row does the same.
  auto box = std::make_shared<ui::View>(ui::Rect{-10, name->bottom() + 20, w + 20, w * 110 / 320});
  box->setBackgroundColor(ui::Color::whiteColor());
  addBorder(*box);
  root.addSubview(box);
  // One entry per action: its button's x inside the box, its picture, its caption, and the handler
  // its tap calls.
  struct Action {
    double x;
    const char* image;
    const char* caption;
    void (MineAboutViewController::*action)();
  };
  // (w/2 − 50)/2 centres a 50-wide button in the left half, and w/2 more centres one in the right
  // half: 55 and 215 on a 320 screen.
  for (const Action& a : {Action{(w / 2 - 50) / 2, "About_Good.png", "评个价", &MineAboutViewController::agreeDown},
                          Action{(w / 2 - 50) / 2 + w / 2, "About_Sad.png", "吐个槽",
                                 &MineAboutViewController::contactDown}}) {
    auto button = std::make_shared<ui::Button>(ui::Rect{a.x, 20, 50, 50});
    button->setBackgroundImage(ui::Image::named(a.image));
    // The caption doubles as the button's accessibility label, because the button itself shows
    // only a picture.
    button->accessibilityLabel = a.caption;
    button->addTarget(me, a.action, ui::kControlEventTouchUpInside);
    box->addSubview(button);
    box->addSubview(centredLabel({a.x, button->bottom() + 10, 50, 20}, a.caption, 14));
  }

  auto agreement = std::make_shared<ui::Button>(ui::Rect{-10, box->bottom() + 20, w + 20, 40});
  agreement->setBackgroundColor(ui::Color::whiteColor());
  agreement->setTitle("Mirevo用户协议");
  agreement->setTitleColor(hexColor("#463417"));
  agreement->titleLabel()->setFont(ui::Font::systemFont(13));
  // The negative left inset of 200 scaled moves the title toward the row's left edge.
  agreement->setTitleEdgeInsets({0, -w * 200 / 320, 0, 0});
  addBorder(*agreement);
  agreement->addTarget(me, &MineAboutViewController::delegateDown, ui::kControlEventTouchUpInside);
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{agreement->width() - 5.5 - 9, 12, 9, 16});
  arrow->setImage(ui::Image::named("arrow.png"));
  // Taps on the arrow pass through to the row button underneath.
  arrow->userInteractionEnabled = false;
  agreement->addSubview(arrow);
  root.addSubview(agreement);

  root.addSubview(centredLabel({0, h - 50, w, 20}, "Mirevo 为你而来", 12));
  const auto& bundle = sys::Bundle::mainBundle();
  // Reads as "version<short version> build<build number>" from the main bundle.
  root.addSubview(centredLabel({0, h - 30, w, 20}, "version" + bundle.shortVersion() + " build" + bundle.version(), 10));

  // A 1-wide line centred at w/2, starting 20 below the box's top and 70 scaled tall, separates
  // the two actions.
  auto divider = std::make_shared<ui::View>(ui::Rect{w / 2 - 0.5, box->top() + 20, 1, w * 70 / 320});
  divider->setBackgroundColor(kLineColor);
  root.addSubview(divider);
}

void MineAboutViewController::agreeDown() { ui::Application::sharedApplication().openURL(reviewPageUrl()); }

// Nothing is pushed when the screen is not in a navigation controller.
void MineAboutViewController::contactDown() {
  auto contact = std::make_shared<MineContactViewController>();
  contact->setTitle("意见反馈");
  contact->textViewTextStr = "吐槽吧";
  contact->hidesBottomBarWhenPushed = true;
  if (const auto stack = navigationController()) stack->pushViewController(contact, true);
}

void MineAboutViewController::delegateDown() {
  if (!brisaNetWork_) return;  // the view is not loaded yet
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "gw/getRegister";
  setup->reqeustMethod = "POST";
  setup->params = Json::object();
  setup->specialParams = Json::object();
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weakSelf<MineAboutViewController>()](const sys::Result<Json>& outcome) {
        const auto self = weak.lock();
        if (!self) return;
        // A transport failure passes null; no page, from that or from an unusable reply, shows the
        // agreement failure message.
        const auto page = agreementPageForReply(outcome.ok() ? &outcome.value() : nullptr);
        if (!page) {
          WaitDialog::sharedWaitDialog().showFailDialogWithMsg(login_rules::kAgreementFailed);
          return;
        }
        if (const auto stack = self->navigationController()) stack->pushViewController(page, true);
      },
      [] {});
}

}  // namespace mirevo

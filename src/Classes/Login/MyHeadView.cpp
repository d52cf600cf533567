/*
 * Builds the Mine tab's header: a background image the size of the view, the avatar, a login
 * button centred under it and a name label. updateLoginSuccessUI switches between the signed-out
 * look (the button) and the signed-in look (the name), and re-centres the label on its text each
 * time.
 */
#include "Classes/Login/MyHeadView.h"

#include "Classes/Login/AccountManager.h"
#include "platform/ui/Screen.h"

namespace mirevo {

MyHeadView::MyHeadView(const ui::Rect& frame) : ui::View(frame) {
  // u scales sizes laid out for a 320-point-wide screen. On a 375-point screen u is about 1.17, so
  // the avatar is about 63 points wide. Only x and the sizes scale; its y of 51 stays fixed.
  const double u = ui::Screen::main().bounds().width() / 320;
  auto background = std::make_shared<ui::ImageView>(bounds());
  background->setImage(ui::Image::named("my_bg"));
  addSubview(background);

  logoImageView = std::make_shared<ui::ImageView>(ui::Rect{132 * u, 51, 54 * u, 55 * u});
  logoImageView->setImage(ui::Image::named("user"));
  addSubview(logoImageView);

  // Centred in the header: on a 320-wide header x is 130.
  loginBut = std::make_shared<ui::Button>(ui::Rect{(width() - 60) / 2, logoImageView->bottom() + 8, 60, 25});
  loginBut->setBackgroundImage(ui::Image::named("minelog_on"));
  // Its picture says it; the name lets the prompt and the driver reach it.
  loginBut->accessibilityLabel = "登录";
  addSubview(loginBut);

  contentLabel = std::make_shared<ui::Label>(ui::Rect{128, logoImageView->bottom() + 14, 150, 15});
  contentLabel->setBackgroundColor(ui::Color::clearColor());
  contentLabel->setTextColor(ui::Color::whiteColor());
  contentLabel->setFont(ui::Font::systemFont(14));
  addSubview(contentLabel);
}

std::string MyHeadView::shownName(const std::string& name, const std::string& pin) {
  return name.empty() ? pin : name;
}

void MyHeadView::updateLoginSuccessUI(const std::string& name, bool loggedIn) {
  loginBut->setHidden(loggedIn);
  contentLabel->setHidden(!loggedIn);
  // The text changes only for the signed-in look; signed out, the label keeps its old text but is
  // hidden.
  if (loggedIn) contentLabel->setText(shownName(name, AccountManager::shareInstance().pin()));
  // The fitted size is bounded by the header's width and a height of 30. A fitted width of 80 on a
  // 320 header puts the label at x = 120.
  const ui::Size fits = contentLabel->sizeThatFits({width(), 30});
  contentLabel->setFrame({(width() - fits.width) / 2, logoImageView->bottom() + 16, fits.width, fits.height});
}

}  // namespace mirevo

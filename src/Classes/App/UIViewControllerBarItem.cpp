/*
 * Puts navigation bar buttons on a screen. Every left button goes through setLeftButton: a 36×32
 * image button placed after a fixed spacer whose width depends on the system version. Back actions
 * hold only a weak reference to the screen, and right items are set directly on the navigation
 * item.
 */
#include "Classes/App/UIViewControllerBarItem.h"

#include <cstdlib>
#include <memory>

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

constexpr const char* kBackImage = "actions_back_default";
constexpr const char* kBackPressedImage = "actions_back_pressed";

// The button is 36×32; a given action runs on touch up inside, and an empty one leaves the button
// without a handler.
std::shared_ptr<ui::Button> imageButton(const std::string& image,
                                        const std::string& highlightedImage,
                                        UIViewControllerBarItem::Action action) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setFrame({0, 0, 36, 32});
  button->setImage(ui::Image::named(image));
  button->setImage(ui::Image::named(highlightedImage), ui::kControlStateHighlighted);
  if (action)
    button->addAction([action](ui::Control&) { action(); }, ui::kControlEventTouchUpInside);
  return button;
}

// The closure keeps only a weak reference, so the button holding it does not keep the screen
// alive; once the screen is gone a tap does nothing.
UIViewControllerBarItem::Action popOf(ui::ViewController& screen) {
  std::weak_ptr<ui::ViewController> weak = screen.weakSelf();
  return [weak] {
    if (auto s = weak.lock()) UIViewControllerBarItem::commonPushBack(*s);
  };
}

// strtod reads only the leading number: "7.1.2" gives 7.1, and unreadable text gives 0, which
// counts as below 7.0.
double systemVersion() {
  return std::strtod(commonUtilityTable.systemVersionString().c_str(), nullptr);
}

}  // namespace

// Example: version 6.1 gives 5, version 7.0 gives −6.
double UIViewControllerBarItem::leftSpacerWidth(double version) { return version < 7.0 ? 5 : -6; }

void UIViewControllerBarItem::setLeftButton(ui::ViewController& screen, const std::string& image,
                                            const std::string& highlightedImage, Action action) {
  auto item =
      ui::BarButtonItem::withCustomView(imageButton(image, highlightedImage, std::move(action)));
  auto spacer = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FixedSpace);
  spacer->width = leftSpacerWidth(systemVersion());
  // The spacer comes before the button; both replace any earlier left items, without animation.
  screen.navigationItem()->setLeftBarButtonItems({spacer, item}, false);
}

void UIViewControllerBarItem::configRightImage(ui::ViewController& screen,
                                               const std::string& rightImage,
                                               const std::string& rightHighlightedImage,
                                               Action rightAction) {
  // The left side is always the back image popping this screen; the right item is replaced
  // outright, without animation.
  setLeftButton(screen, kBackImage, kBackPressedImage, popOf(screen));
  auto right = imageButton(rightImage, rightHighlightedImage, std::move(rightAction));
  screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(right), false);
}

void UIViewControllerBarItem::configLeftImage(ui::ViewController& screen,
                                              const std::string& leftImage,
                                              const std::string& leftHighlightedImage,
                                              Action leftAction, const std::string&,
                                              const std::string&, Action rightAction,
                                              const std::string& rightButtonTitle) {
  setLeftButton(screen, leftImage, leftHighlightedImage, std::move(leftAction));
  // An existing right item is kept; only the left side changes then.
  if (screen.navigationItem()->rightBarButtonItem()) return;
  auto right = ui::Button::buttonWithType(ui::ButtonType::Custom);
  right->setTitle(rightButtonTitle);
  right->setTitleColor(UIColorQZCategory::colorWithHex("#463417"));
  right->titleLabel()->setFont(ui::Font::systemFont(16));
  if (rightAction)
    right->addAction([rightAction](ui::Control&) { rightAction(); },
                     ui::kControlEventTouchUpInside);
  // A 40×32 text button in system 16 with a brown title.
  right->setFrame({0, 0, 40, 32});
  screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(right));
}

void UIViewControllerBarItem::createBackBarItemWithTitle(ui::ViewController& screen,
                                                         const std::string& title) {
  // A back button that pops this screen, plus the title.
  createBarItemByTitle(screen, title, popOf(screen));
}

void UIViewControllerBarItem::createBarItemByTitle(ui::ViewController& screen,
                                                   const std::string& title, Action action) {
  setLeftButton(screen, kBackImage, kBackPressedImage, std::move(action));
  addTitleToNavBar(screen, title);
}

void UIViewControllerBarItem::commonPushBack(ui::ViewController& screen) {
  // A screen outside a navigation stack is left where it is.
  if (auto navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
}

void UIViewControllerBarItem::addTitleToNavBar(ui::ViewController& screen,
                                               const std::string& title) {
  // The title is only the screen's own title; no custom title view is made.
  screen.setTitle(title);
}

// Does nothing with the screen.
void UIViewControllerBarItem::navBarBackImage(ui::ViewController&) {}

}  // namespace mirevo

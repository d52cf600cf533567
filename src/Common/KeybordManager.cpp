/*
 * Builds one cancel-and-confirm toolbar, parks it just below the screen in the key window, and
 * slides it with the keyboard. startNotification subscribes four handlers. The manager's own show
 * and hide names record a root object and whether to show the bar, or resign the served field. The
 * platform keyboard names move the bar above the keyboard or back below the screen. Either button
 * calls the root object's answer and then resigns the served field. makeBar calls
 * shared_from_this, so the manager must already be owned by a shared_ptr, as makeSharedInstance
 * arranges.
 */
#include "Common/KeybordManager.h"

#include <any>

#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo {
namespace {

// Keyboard height and animation length; both stay zero when the notification carries no usable
// info.
struct KeyboardMove {
  double height = 0;
  double duration = 0;
};

// A non-object userInfo gives zero height and zero duration, and a missing duration key alone
// gives 0.
KeyboardMove keyboardMove(const sys::Notification& notification) {
  const Json& info = notification.userInfo;
  if (!info.is_object()) return {};
  const ui::Rect end =
      ui::Keyboard::rectFromJson(info.value(ui::kKeyboardFrameEndUserInfoKey, Json()));
  return {end.height(), info.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.0)};
}

}  // namespace

KeybordManager& KeybordManager::sharedKeybordManager() {
  return sys::Singleton<KeybordManager>::get();
}

std::shared_ptr<KeybordManager> KeybordManager::makeSharedInstance() {
  // The constructor is private and makeBar needs shared_from_this, so ownership by the shared_ptr
  // must come before makeBar.
  std::shared_ptr<KeybordManager> manager(new KeybordManager());
  manager->makeBar();
  return manager;
}

KeybordManager::~KeybordManager() {
  // Takes the bar out of whatever view holds it, so it does not outlive the manager on screen.
  if (bar_) bar_->removeFromSuperview();
}

void KeybordManager::makeBar() {
  const ui::Rect screen = ui::Screen::main().bounds();
  bar_ = std::make_shared<ui::Toolbar>(ui::Rect{0, screen.height(), screen.width(), kBarHeight});
  bar_->barStyle = ui::BarStyle::BlackTranslucent;
  auto cancel = ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Done);
  cancel->setTarget(shared_from_this(), &KeybordManager::cancelAction);
  auto confirm = ui::BarButtonItem::withTitle("完成", ui::BarButtonItemStyle::Done);
  confirm->setTarget(shared_from_this(), &KeybordManager::confimAction);
  bar_->setItems(
      {cancel, ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace), confirm});
  // Below the visible screen until a keyboard brings it up.
  if (auto window = ui::Application::sharedApplication().keyWindow()) window->addSubview(bar_);
}

void KeybordManager::startNotification() {
  // Clearing first means a second call replaces the observers instead of registering every handler
  // twice.
  stopNotification();
  auto& center = sys::NotificationCenter::defaultCenter();
  // Handlers capture the manager weakly, so once it is gone they do nothing.
  std::weak_ptr<KeybordManager> weak = weak_from_this();
  const auto observe = [&](const char* name,
                           void (KeybordManager::*handler)(const sys::Notification&)) {
    observers_.emplace_back(center,
                            center.addObserver(name, [weak, handler](const sys::Notification& n) {
                              if (auto manager = weak.lock()) ((*manager).*handler)(n);
                            }));
  };
  // The first two names are the manager's own; the last two are the platform's keyboard
  // notifications.
  observe(kKeyboardWillShowNotification, &KeybordManager::keyboardWillShowWithInput);
  observe(kKeyboardWillHideNotification, &KeybordManager::keyboardWillHideWithInput);
  observe(ui::kKeyboardWillShowNotification, &KeybordManager::keyboardWillShow);
  observe(ui::kKeyboardWillHideNotification, &KeybordManager::keyboardWillHide);
}

void KeybordManager::stopNotification() { observers_.clear(); }

void KeybordManager::keyboardWillShowWithInput(const sys::Notification& notification) {
  shouldShowBar_ = true;
  // Only an object holding exactly std::shared_ptr<KeybordManagerRoot> is taken, and it is kept
  // weakly; any other object leaves the previous root in place.
  if (const auto* root = std::any_cast<std::shared_ptr<KeybordManagerRoot>>(&notification.object))
    root_ = *root;
}

void KeybordManager::keyboardWillHideWithInput(const sys::Notification&) { resignServedField(); }

void KeybordManager::keyboardWillShow(const sys::Notification& notification) {
  const auto window = ui::Application::sharedApplication().keyWindow();
  // Moves the bar into the current key window if it sits elsewhere or nowhere, then raises it
  // above its siblings.
  if (window && bar_->window() != window.get()) window->addSubview(bar_);
  if (auto superview = bar_->superview()) superview->bringSubviewToFront(bar_.get());
  // Even after a show request, the bar stays hidden while no text field is served.
  if (!servedTextField()) shouldShowBar_ = false;
  bar_->setHidden(!shouldShowBar_);
  const KeyboardMove move = keyboardMove(notification);
  // Puts the bar's top just above the keyboard: a screen height of 568 and a keyboard of 216 give
  // 568 - 216 - 40 = 312.
  const double top = ui::Screen::main().bounds().height() - move.height - kBarHeight;
  std::weak_ptr<ui::Toolbar> bar = bar_;
  ui::View::animate(move.duration, [bar, top] {
    if (auto b = bar.lock()) b->setFrame({b->frame().minX(), top, b->width(), b->height()});
  });
}

void KeybordManager::keyboardWillHide(const sys::Notification& notification) {
  // The bar slides to the screen's bottom edge and is hidden only once the animation finishes.
  const double bottom = ui::Screen::main().bounds().height();
  std::weak_ptr<ui::Toolbar> bar = bar_;
  ui::View::animate(
      keyboardMove(notification).duration,
      [bar, bottom] {
        if (auto b = bar.lock()) b->setFrame({b->frame().minX(), bottom, b->width(), b->height()});
      },
      [bar](bool) {
        if (auto b = bar.lock()) b->setHidden(true);
      });
  // Resets to showing, so the next keyboard shows the bar unless a served field is missing.
  shouldShowBar_ = true;
}

void KeybordManager::cancelAction() {
  // If no root object was handed over, or it is gone, the button only resigns the field.
  if (auto root = rootObject()) root->keybordCancel();
  resignServedField();
}

void KeybordManager::confimAction() {
  if (auto root = rootObject()) root->keybordConfim();
  resignServedField();
}

void KeybordManager::resignServedField() {
  if (auto field = servedTextField()) field->resignFirstResponder();
}

}  // namespace mirevo

#pragma once

#include <memory>
#include <vector>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace mirevo {

// What a screen answers when it hands itself to the keyboard manager as the
// root object; both do nothing unless overridden.
class KeybordManagerRoot {
 public:
  virtual ~KeybordManagerRoot() = default;
  virtual void keybordCancel() {}
  virtual void keybordConfim() {}
};

// A second keyboard bar ("取消" and "完成") for the whole process, shown
// above the keyboard while it serves a text field. Nothing in the
// application uses it yet; the notifications it listens for are posted by
// nothing. Main thread only.
class KeybordManager : public std::enable_shared_from_this<KeybordManager> {
 public:
  // The notifications a screen posts to hand over its root object: the
  // notification's object carries a std::shared_ptr<KeybordManagerRoot>.
  static constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShowNotification";
  static constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHideNotification";
  static constexpr double kBarHeight = 40;

  static KeybordManager& sharedKeybordManager();
  static std::shared_ptr<KeybordManager> makeSharedInstance();
  ~KeybordManager();

  // The field the bar serves; the bar stays hidden while there is none.
  std::shared_ptr<ui::TextField> servedTextField() const { return servedTextField_.lock(); }
  void setServedTextField(const std::shared_ptr<ui::TextField>& field) { servedTextField_ = field; }
  std::shared_ptr<KeybordManagerRoot> rootObject() const { return root_.lock(); }
  const std::shared_ptr<ui::Toolbar>& bar() const { return bar_; }

  void shouldShowBar(bool show) { shouldShowBar_ = show; }
  bool isShowingBar() const { return shouldShowBar_; }

  void startNotification();
  void stopNotification();

  void keyboardWillShowWithInput(const sys::Notification& notification);
  void keyboardWillHideWithInput(const sys::Notification& notification);
  void keyboardWillShow(const sys::Notification& notification);
  void keyboardWillHide(const sys::Notification& notification);
  void cancelAction();
  void confimAction();

 private:
  KeybordManager() = default;
  void makeBar();
  void resignServedField();

  std::shared_ptr<ui::Toolbar> bar_;
  std::weak_ptr<KeybordManagerRoot> root_;
  std::weak_ptr<ui::TextField> servedTextField_;
  bool shouldShowBar_ = false;
  std::vector<sys::ScopedObserver> observers_;
};

}  // namespace mirevo

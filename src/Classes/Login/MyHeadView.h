#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The Mine tab's header: the avatar with either the login button (nobody
// signed in) or the account's name under it. The tab wires the button.
class MyHeadView : public ui::View {
 public:
  explicit MyHeadView(const ui::Rect& frame);

  std::shared_ptr<ui::ImageView> logoImageView;
  std::shared_ptr<ui::Button> loginBut;
  std::shared_ptr<ui::Label> contentLabel;

  // The signed-in look (`loggedIn`: the name, no button) or the signed-out
  // one (the button, no name).
  void updateLoginSuccessUI(const std::string& name, bool loggedIn);

  // The name the header shows: the account's name, or its pin when the
  // name is empty.
  static std::string shownName(const std::string& name, const std::string& pin);
};

}  // namespace mirevo

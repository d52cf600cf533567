#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The placeholder a screen lays over its content when it has nothing to
// show for the delivery address: a picture with a centred message. The
// owner decides when it shows; it has no action of its own.
class AddressErrorView : public ui::View {
 public:
  static constexpr const char* kDefaultMessage =
      "抱歉，系统无法识别当前输入的地址，可能不在服务区域内";
  static constexpr const char* kDefaultImage = "MainVC_ball.png";

  explicit AddressErrorView(const ui::Rect& frame);

  // The message last given; none until the first, while the default shows.
  const std::optional<std::string>& errorText() const { return errorText_; }
  // Shows the message unless it is the one given last (none shows nothing).
  void setErrorText(const std::optional<std::string>& text);
  const std::optional<std::string>& imgStr() const { return imgStr_; }
  // A new picture: a square of 100/320 of the screen width, 150 points from
  // the top; the same name again changes nothing.
  void setImgStr(const std::optional<std::string>& name);

  const std::shared_ptr<ui::ImageView>& errorImgView() const { return errorImgView_; }
  void setErrorImgView(std::shared_ptr<ui::ImageView> view) { errorImgView_ = std::move(view); }
  const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

 private:
  std::optional<std::string> errorText_;
  std::optional<std::string> imgStr_;
  bool textGiven_ = false;
  std::shared_ptr<ui::ImageView> errorImgView_;
  std::shared_ptr<ui::Label> messageLabel_;
};

}  // namespace mirevo

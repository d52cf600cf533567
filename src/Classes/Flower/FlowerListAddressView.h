#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/App/BaseUIView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The flower list's delivery bar: "送至:<place>", or "请添加地址" without one.
class FlowerListAddressView : public BaseUIView {
 public:
  static constexpr const char* kNoAddress = "请添加地址";

  // The bar with its tap area; make bars with this.
  static std::shared_ptr<FlowerListAddressView> make(const ui::Rect& frame);
  explicit FlowerListAddressView(const ui::Rect& frame);

  // The bar's text for a place.
  static std::string textFor(const std::string& address);

  const std::string& address() const { return address_; }
  void setAddress(const std::string& address);
  std::function<void()> actionBlock;
  void action();

  std::shared_ptr<ui::Label> label;
  void layoutSubviews() override;

 private:
  std::string address_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::ImageView> arrow_;
};

}  // namespace mirevo

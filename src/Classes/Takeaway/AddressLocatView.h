#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The finder's location bar: a pin and the current delivery place's name,
// centred together.
class AddressLocatView : public ui::View {
 public:
  static std::shared_ptr<AddressLocatView> initWithFrame(const ui::Rect& frame);
  explicit AddressLocatView(const ui::Rect& frame);

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  void updateAddress();

 private:
  void build();
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> label_;
};

}  // namespace mirevo

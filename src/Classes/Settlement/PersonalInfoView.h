#pragma once

#include <memory>
#include <string>

#include "Classes/Settlement/SettlementModel.h"
#include "Common/QZContentItem.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The consignee block of the order confirmation: name, phone and address.
// The address cannot be changed from it.
class PersonalInfoView : public QZContentItem {
 public:
  static std::shared_ptr<PersonalInfoView> initWithFrame(const ui::Rect& frame);

  void setData(const std::shared_ptr<SettlAddressModel>& address);
  // Sets the address and, for a text with content, grows the label and the
  // block to the lines the text needs.
  void setAddressLabelTexts(const std::string& text);
  // The lines an address of `textWidth` takes in a label of `labelWidth`:
  // the ratio to (labelWidth - 40), plus 0.5, rounded half away from zero.
  static int addressLines(double textWidth, double labelWidth);

  const std::shared_ptr<ui::Label>& nameLabel() const { return lblName_; }
  const std::shared_ptr<ui::Label>& mobileLabel() const { return lblMoble_; }
  const std::shared_ptr<ui::Label>& addressLabel() const { return lblAdddress_; }

 private:
  using QZContentItem::QZContentItem;
  void build();

  std::shared_ptr<ui::Label> lblName_;
  std::shared_ptr<ui::Label> lblMoble_;
  std::shared_ptr<ui::Label> lblAdddress_;
};

}  // namespace mirevo

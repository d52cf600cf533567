#pragma once

#include <memory>

#include "Classes/WareInfoB/ProductModel.h"
#include "Common/QZContentItem.h"
#include "platform/ui/Label.h"

namespace mirevo {

// A section for the product's service text, its freight note and its
// one-hour delivery note. The product page does not place it.
class WareBSKUView : public QZContentItem {
 public:
  static constexpr const char* kTitle = "服务信息";
  static constexpr const char* kOneHourTag = "1小时达";
  static constexpr const char* kOneHour = "支持1小时达";

  explicit WareBSKUView(const ui::Rect& frame);

  void setModel(const ProductModel& model);
  // "支持1小时达", with the extra freight when it is a non-empty text.
  static std::string oneHourText(const Json& oneHourFreight);

  const std::shared_ptr<ui::Label>& serviceLabel() const { return lblService_; }
  const std::shared_ptr<ui::Label>& normalFreightLabel() const { return lblNormalFreight_; }
  const std::shared_ptr<ui::Label>& oneHourTag() const { return lblOneHourTag_; }
  const std::shared_ptr<ui::Label>& oneHourLabel() const { return lblOneHourDes_; }
  const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }

 private:
  std::shared_ptr<ui::Label> lblNormalFreight_;
  std::shared_ptr<ui::Label> lblService_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<ui::Label> lblOneHourTag_;
  std::shared_ptr<ui::Label> lblOneHourDes_;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "Classes/Settlement/SettlementWareInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A title-and-value row of the flower checkout: a goods line (name, count,
// price) or the delivery-time row (title, chosen slot, arrow).
class FlowerSettleInfoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "identifierInfo";
  static constexpr double kHeight = 38;

  explicit FlowerSettleInfoCell(const std::string& reuseIdentifier = kReuseIdentifier);

  // "￥%.2f" of a price text.
  static std::string priceText(const std::string& price);

  std::shared_ptr<ui::Label> titleLabel;
  std::shared_ptr<ui::Label> subTitleLabel;
  std::shared_ptr<ui::Label> numberLabel;
  std::shared_ptr<ui::ImageView> arrowIcon;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::string& subTitle() const { return subTitle_; }
  void setSubTitle(const std::string& subTitle);
  const std::string& price() const { return price_; }
  void setPrice(const std::string& price);
  const std::string& number() const { return number_; }
  void setNumber(const std::string& number);
  bool arrowShow() const { return arrowShow_; }
  void setArrowShow(bool show);
  void setViewWithModel(const SettlementWareInfoModel& line);

  void layoutSubviews() override;

 private:
  std::string price_, number_, title_, subTitle_;
  bool arrowShow_ = false;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Order/OrderWareModel.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A goods row of 80 points: picture, name (two lines) and quantity. The
// picture comes through the image cache, off the main thread; until it
// arrives the row shows a placeholder, and a picture that cannot be had
// leaves the row without one.
class OrderDetailCell : public ui::TableViewCell {
 public:
  static constexpr const char* kPlaceholderImage = "store_pic_goods_1st.png";

  OrderDetailCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
  ~OrderDetailCell() override;

  void updateInfo(const OrderWareModel& line);
  // The picture's address: the text percent-escaped where an address may
  // not hold it as it stands.
  static std::string pictureUrl(const std::string& path);

  const std::shared_ptr<ui::ImageView>& iconView() const { return iconIV_; }
  const std::shared_ptr<ui::Label>& productName() const { return productName_; }
  const std::shared_ptr<ui::Label>& skuNumLabel() const { return skuNumLabel_; }

 private:
  void loadWebImageWithUrl(const std::string& path);

  std::shared_ptr<ui::ImageView> iconIV_;
  std::shared_ptr<ui::Label> productName_;
  std::shared_ptr<ui::View> skuNumBG_;
  std::shared_ptr<ui::Label> skuNumLabel_;
  std::shared_ptr<ui::View> line_;
  std::optional<ui::ImageCache::Ticket> pictureTicket_;
};

}  // namespace mirevo

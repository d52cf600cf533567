#pragma once

#include <memory>
#include <string>

#include "Classes/App/BaseUIView.h"
#include "Classes/Cart/AddDeleteView.h"
#include "Classes/Cart/ShopCarSkuModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Hears the taps on a cart line.
class CarSkuViewDelegate {
 public:
  virtual ~CarSkuViewDelegate() = default;
  virtual void selectCurrentProduct() = 0;
  virtual void addCurrentProduct() = 0;
  virtual void deleteCurrentProduct() = 0;
};

// What a cart line shows, from its line model.
struct CartLineLook {
  std::string name;
  std::string price;
  std::string count;
  std::string checkImage;
  bool inStock = false;
};
CartLineLook cartLineLook(const ShopCarSkuModel& line);

// One cart line: check mark, picture, name, stock, unit price after the
// line's discount, and the stepper. Taps go to the delegate; the line shows
// new values only when it is filled again.
class CarSkuView : public BaseUIView, public AddDeleteViewDelete {
 public:
  static constexpr const char* kInStock = "有货";
  static constexpr const char* kOutOfStock = "无货";

  explicit CarSkuView(const ui::Rect& frame);
  static std::shared_ptr<CarSkuView> make(const ui::Rect& frame);

  void setSkuModel(const ShopCarSkuModel& line, bool isPack);
  std::weak_ptr<CarSkuViewDelegate> delegate;
  std::shared_ptr<ui::Label> productStatus;

  void selectedSKU();
  void clickedAddButton() override;
  void clickedDeleteButton() override;

  const std::shared_ptr<ui::ImageView>& selectView() const { return selectIV_; }
  const std::shared_ptr<ui::Label>& productName() const { return productName_; }
  const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<AddDeleteView>& skuNumView() const { return skuNumView_; }

 private:
  void build();
  void recordTap(const char* event);
  std::shared_ptr<ui::ImageView> selectIV_;
  std::shared_ptr<ui::ImageView> iconIV_;
  std::shared_ptr<ui::Label> productName_;
  std::shared_ptr<ui::Label> priceLabel_;
  std::shared_ptr<AddDeleteView> skuNumView_;
  std::shared_ptr<ui::View> line_;
};

// A pack's header; nothing gives it data, and its stepper only counts.
class CarPackDescribeView : public BaseUIView, public AddDeleteViewDelete {
 public:
  explicit CarPackDescribeView(const ui::Rect& frame);
  static std::shared_ptr<CarPackDescribeView> make(const ui::Rect& frame);

  void selectedPack() {}
  void clickedAddButton() override;
  void clickedDeleteButton() override;
  const std::shared_ptr<AddDeleteView>& packNumView() const { return packNumView_; }

 private:
  void build();
  std::shared_ptr<ui::ImageView> selectIV_;
  std::shared_ptr<ui::Label> productName_;
  std::shared_ptr<ui::Label> numLabel_;
  std::shared_ptr<AddDeleteView> packNumView_;
};

}  // namespace mirevo

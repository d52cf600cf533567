#pragma once

#include <memory>

#include "Classes/WareInfoB/BSKUButton.h"
#include "Classes/WareInfoB/ProductModel.h"
#include "Common/QZContentItem.h"
#include "platform/ui/Button.h"

namespace mirevo {

// A section listing a product's sizes and colours as option buttons, one
// selected at a time across both, foldable to its title row. The product
// page builds no such section.
class WareSpecView : public QZContentItem {
 public:
  static constexpr const char* kIdentifier = "WareSpecView";
  static constexpr const char* kTitle = "选择商品详细信息";
  static constexpr const char* kUnfolded = "com_lable_arrow_pickup";
  static constexpr const char* kFolded = "com_lable_arrow_dropdown";
  static constexpr double kContentTop = 47;
  static constexpr double kFoldedHeight = 46;

  static std::shared_ptr<WareSpecView> initWithFrame(const ui::Rect& frame);
  explicit WareSpecView(const ui::Rect& frame);

  void setProductModel(const std::shared_ptr<ProductModel>& model);
  void selSpecAction(BSKUButton& button);
  void toggleAction();

  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  const std::shared_ptr<ui::Button>& toggle() const { return btnToggle_; }

 private:
  void addOptions(const std::optional<std::vector<std::shared_ptr<ProductSKUModel>>>& options,
                  const std::vector<ui::Rect>& frames);

  std::shared_ptr<ProductModel> productModel_;
  std::shared_ptr<ui::Button> btnToggle_;
  std::shared_ptr<ui::View> contentView_;
};

}  // namespace mirevo

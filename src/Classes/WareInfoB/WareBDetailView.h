/*
 * Declares the product header section, which owns its title, ad words, price and stock labels, the
 * bottom block and the count view, and exposes each of them read-only. A page finds the header
 * through kIdentifier and fills it with setWithModel.
 */
#pragma once

#include <memory>

#include "Classes/WareInfoB/ProductModel.h"
#include "Classes/WareInfoB/WareInfoCountView.h"
#include "Common/QZContentItem.h"
#include "Common/QZWareTitleLabel.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The product page's header: name, ad words, price and stock state above
// the add button; it sets its own height when filled.
class WareBDetailView : public QZContentItem {
 public:
  // The identifier the page sets on this section so the content view can look it up later.
  static constexpr const char* kIdentifier = "WareBDetailView";
  static constexpr const char* kNoPrice = "暂无报价";
  // The stock texts that setWithModel shows; they are separate from ProductModel's own stock
  // constants.
  static constexpr const char* kInStock = "现货";
  static constexpr const char* kOutOfStock = "无货";

  static std::shared_ptr<WareBDetailView> initWithFrame(const ui::Rect& frame);
  explicit WareBDetailView(const ui::Rect& frame);

  void setWithModel(const ProductModel& model);

  const std::shared_ptr<WareInfoCountView>& wareInfoView() const { return wareInfoView_; }
  const std::shared_ptr<QZWareTitleLabel>& wareTitle() const { return wareTitle_; }
  const std::shared_ptr<ui::Label>& adWordsLabel() const { return jianLabel_; }
  const std::shared_ptr<ui::Label>& priceIcon() const { return qzPriceIcon_; }
  const std::shared_ptr<ui::Label>& priceLabel() const { return qzPrice_; }
  const std::shared_ptr<ui::Label>& stockLabel() const { return stockInfo_; }
  const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }

 private:
  std::shared_ptr<QZWareTitleLabel> wareTitle_;
  // The ad words label, exposed through adWordsLabel().
  std::shared_ptr<ui::Label> jianLabel_;
  std::shared_ptr<ui::Label> qzPriceIcon_;
  std::shared_ptr<ui::Label> qzPrice_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<ui::Label> stockInfo_;
  std::shared_ptr<WareInfoCountView> wareInfoView_;
};

}  // namespace mirevo

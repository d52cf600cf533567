#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Cart/CartText.h"
#include "Classes/WareInfoB/ProductSKUModel.h"
#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// What "product/info" says of one product: name, prices, pictures, ad
// words, spec options, stock, one-hour delivery and freight. Values keep
// the form the reply gives them (a price may be a number or a text); a
// field whose source is missing stays absent.
class ProductModel : public QZModel {
 public:
  static constexpr const char* kInStock = "33";
  static constexpr const char* kInStockName = "有货";
  static constexpr const char* kOneHourIcon = "rvk_onehour";
  static constexpr const char* kExpressTag = "[Korvo快点]";

  OptionalText wareId;
  OptionalText productName;
  OptionalText proTitle;
  OptionalText adword;
  Json price;
  Json mprice;
  OptionalText picUrl;
  // Picture entries: a dictionary whose "big" is the address, or the
  // address text itself.
  Json images;
  OptionalText proInfo;
  OptionalText service;
  // Absent, never empty, when the reply has no options.
  std::optional<std::vector<std::shared_ptr<ProductSKUModel>>> skuSize;
  std::optional<std::vector<std::shared_ptr<ProductSKUModel>>> skuColor;
  OptionalText stockStateName;
  OptionalText stockState;
  OptionalText normalFreightTip;
  bool isOneHour = false;
  OptionalText oneHourTip;
  Json oneHourFreight;

  // Fills the model from {"result": the reply's result}; anything else
  // fills nothing.
  void setDataWithDic(const Json& dic) override;

  bool isInStock() const { return stockState == std::string(kInStock); }
  // The address of the first picture entry, none when it names none.
  std::optional<std::string> firstImageUrl() const;

  // The name without the express tag when it starts with it.
  static std::string withoutExpressTag(const std::string& name);
  // The address a picture entry names: its "big" or the text itself.
  static std::optional<std::string> imageUrlOf(const Json& entry);
  // The freight note one freight entry of type 1 makes, or none.
  static OptionalText normalFreightTipOf(const Json& entry);

 private:
  void readBasicInfo(const Json& basic);
  void readExtInfo(const Json& ext);
  void readPromise(const Json& promise);
  void readStock(const Json& stock);
  void readTransportCost(const Json& costs);
};

}  // namespace mirevo

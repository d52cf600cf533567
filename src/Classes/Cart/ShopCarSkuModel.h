#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Cart/CartText.h"
#include "platform/sys/Json.h"

namespace mirevo {

// A product promotion reference.
struct PromoModel {
  OptionalText promoId, promoType, score, limitNum;
  static std::shared_ptr<PromoModel> initWithJsonDictionary(const Json& dic);
};

// The vendor of a cart line.
struct PopInfoModel {
  OptionalText venderId, venderName, venderType, storeId;
  static std::shared_ptr<PopInfoModel> initWithJsonDictionary(const Json& dic);
};

// A line's promotion; its discount lowers the unit price shown.
struct PromotionModel {
  OptionalText promoId, promoType, promoNote, discount, reprice, manfanMoney, score, limitNum;
  static std::shared_ptr<PromotionModel> initWithJsonDictionary(const Json& dic);

 protected:
  void fill(const Json& dic);
};

// The pack promotion of a pack line; its id names the pack in requests.
struct SuitPromotion : PromotionModel {
  bool isAchieveCondition = false;
  OptionalText needMoney;
  static std::shared_ptr<SuitPromotion> initWithJsonDictionary(const Json& dic);
};

// The product of a cart line.
struct MainSkuModel {
  Json skuId;
  // Without the "[Korvo快点]" tag and the blanks around; none unless the
  // reply gives a non-empty text.
  OptionalText name;
  Json imgUrl;
  std::string marketPrice = "0.00";
  // Read from "marketPrice" as the server's unit price is: the reply's
  // "price" is not the price a line is sold at.
  std::string price = "0.00";
  OptionalText number;
  std::shared_ptr<PromoModel> promo;
  std::shared_ptr<PopInfoModel> popInfo;
  OptionalText stockStateId;
  Json stockState;

  static std::shared_ptr<MainSkuModel> initWithJsonDictionary(const Json& dic);
  // The product id as a request names it; none when the reply gave none.
  OptionalText skuIdText() const;
};

// A gift record nothing fills.
struct GiftInfoModel {
  OptionalText giftId, awardType, number, PriceImg, targetId, priceShow, name;
  Json tags;
  OptionalText imgUrl, rePrice, checkType, price, discount, point;
  static std::shared_ptr<GiftInfoModel> initWithJsonDictionary(const Json&) {
    return std::make_shared<GiftInfoModel>();
  }
};

// A product of a promotion; nothing creates it.
struct PromotionSkuModel {
  Json skuId, title, iconUrl;
  double price = 0;
  static std::shared_ptr<PromotionSkuModel> initWithJsonDictionary(const Json& dic);
};

// One line of the server cart.
struct ShopCarSkuModel {
  static constexpr const char* kSingle = "0";
  static constexpr const char* kPackOf11 = "1";
  static constexpr const char* kPackOf13 = "2";

  std::shared_ptr<MainSkuModel> mainSku;
  std::shared_ptr<GiftInfoModel> gift;
  std::shared_ptr<PromotionModel> promotion;
  std::shared_ptr<SuitPromotion> suitPromotion;
  OptionalText num;
  OptionalText checkType;
  OptionalText suitType;
  Json productO2oType;

  static std::shared_ptr<ShopCarSkuModel> initWithJsonDictionary(const Json& dic);

  bool isChecked() const { return checkType == "1"; }
  long long quantity() const { return cartQuantityOf(num); }
  // The line's vendor id, none without a product or vendor record.
  OptionalText venderId() const;
};
using ShopCarLines = std::vector<std::shared_ptr<ShopCarSkuModel>>;

}  // namespace mirevo

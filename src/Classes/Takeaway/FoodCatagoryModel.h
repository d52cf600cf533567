#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// One dish of a menu, with the user's local count of it. The server's
// fields are kept as sent; only the count is the client's own.
class FoodItemModel {
 public:
  static std::shared_ptr<FoodItemModel> initWithJsonDictionary(const Json& dic);

  Json amOrPm;
  Json status;
  Json foodId;
  Json name;
  Json minOrderQuantity;
  Json onSite;
  Json packagingBoxID;
  Json packagingBoxQuantity;
  Json photo;
  Json price;
  Json ranking;
  Json remark;
  Json unit;
  Json supportFloatQuantity;

  // A whole number, never below 0; neither sent to a cart nor stored.
  int64_t checkNum() const { return checkNum_; }
  void setCheckNum(int64_t count) { checkNum_ = count < 0 ? 0 : count; }

  // The price as the totals and the row read it.
  double priceValue() const;

 private:
  int64_t checkNum_ = 0;
};

// One category of a restaurant's menu with its dishes.
class FoodCatagoryModel {
 public:
  FoodCatagoryModel() = default;
  static std::shared_ptr<FoodCatagoryModel> initWithJsonDictionary(const Json& dic);

  Json name;
  Json foodCatagoryID;
  Json position;
  Json relatedCatagoryID;
  // In the reply's order; empty when the key is absent or is no list.
  std::vector<std::shared_ptr<FoodItemModel>> foodItems;
};

}  // namespace mirevo

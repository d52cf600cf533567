/*
 * Parses menu categories and their dishes from server dictionaries. Each type has a table that
 * maps a JSON key to a member, and takeaway_fields::fill copies the matching values in. A category
 * fills its own fields, then turns each entry of its "foodItems" list into a dish, keeping the
 * reply's order. Values stay as Json, so their types are checked only where they are read.
 */
#include "Classes/Takeaway/FoodCatagoryModel.h"

#include "Classes/Takeaway/TakeawayFieldReaders.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

namespace {

// Adding a dish field takes a member and a row here. The key is the server's spelling, e.g.
// "foodID" fills foodId.
constexpr takeaway_fields::Field<FoodItemModel> kDishFields[] = {
    {"amOrPm", &FoodItemModel::amOrPm},
    {"status", &FoodItemModel::status},
    {"foodID", &FoodItemModel::foodId},
    {"name", &FoodItemModel::name},
    {"minOrderQuantity", &FoodItemModel::minOrderQuantity},
    {"onSite", &FoodItemModel::onSite},
    {"packagingBoxID", &FoodItemModel::packagingBoxID},
    {"packagingBoxQuantity", &FoodItemModel::packagingBoxQuantity},
    {"photo", &FoodItemModel::photo},
    {"price", &FoodItemModel::price},
    {"ranking", &FoodItemModel::ranking},
    {"remark", &FoodItemModel::remark},
    {"unit", &FoodItemModel::unit},
    {"supportFloatQuantity", &FoodItemModel::supportFloatQuantity},
};

constexpr takeaway_fields::Field<FoodCatagoryModel> kCategoryFields[] = {
    {"name", &FoodCatagoryModel::name},
    {"foodCatagoryID", &FoodCatagoryModel::foodCatagoryID},
    {"position", &FoodCatagoryModel::position},
    {"relatedCatagoryID", &FoodCatagoryModel::relatedCatagoryID},
};

}  // namespace

std::shared_ptr<FoodItemModel> FoodItemModel::initWithJsonDictionary(const Json& dic) {
  auto dish = std::make_shared<FoodItemModel>();
  takeaway_fields::fill(*dish, dic, kDishFields);
  return dish;
}

// Converted from the stored Json on each call rather than cached, so it follows any change to
// price.
double FoodItemModel::priceValue() const { return doubleOfValue(price); }

std::shared_ptr<FoodCatagoryModel> FoodCatagoryModel::initWithJsonDictionary(const Json& dic) {
  auto category = std::make_shared<FoodCatagoryModel>();
  takeaway_fields::fill(*category, dic, kCategoryFields);
  const Json& dishes = valueForKey(dic, "foodItems");
  // A missing or non-list "foodItems" leaves the category with no dishes instead of failing.
  if (dishes.is_array()) {
    for (const Json& dish : dishes) category->foodItems.push_back(FoodItemModel::initWithJsonDictionary(dish));
  }
  return category;
}

}  // namespace mirevo

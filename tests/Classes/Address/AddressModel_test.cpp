/*
 * Checks how AddressModel::initWithJsonDictionary reads a reply object. Numbers become their text,
 * region ids stay unset unless sent, and absent or null text fields become empty strings, never a
 * printed null. selected is read as a truth value and open as an integer.
 */
#include "Classes/Address/AddressModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevo {
namespace {

TEST(AddressModel, NumbersArriveAsTextsAndMissingIdsStayUnset) {
  // The mobile number and coordinates become text as written, with no decimal point or exponent
  // added: 13800001111 becomes "13800001111", and 116.4 becomes "116.4".
  const auto model = AddressModel::initWithJsonDictionary(Json::parse(R"({
    "id": 1001, "mobile": 13800001111, "longitude": 116.4, "latitude": 39.9, "open": 1,
    "name": "张三", "fullAddress": "北京市朝阳区建国路1号", "poi": "国贸"})"));
  EXPECT_EQ(model->addressId, "1001");
  EXPECT_EQ(model->mobile, "13800001111");
  EXPECT_EQ(model->longitude, "116.4");
  EXPECT_EQ(model->latitude, "39.9");
  EXPECT_EQ(model->open, 1);
  EXPECT_EQ(model->name, "张三");
  EXPECT_EQ(model->poi, "国贸");
  EXPECT_EQ(model->provinceId, std::nullopt);
  EXPECT_EQ(model->cityId, std::nullopt);
  EXPECT_EQ(model->countyId, std::nullopt);
  EXPECT_EQ(model->townId, std::nullopt);
}

TEST(AddressModel, RegionIdIsReadOnlyWhenSent) {
  const auto model = AddressModel::initWithJsonDictionary(Json{{"cityId", 2}});
  EXPECT_EQ(model->cityId, "2");
  EXPECT_EQ(model->provinceId, std::nullopt);
}

// The three inputs are an empty object, JSON null itself and an object of null members; all give
// the same empty model.
TEST(AddressModel, MissingOrNullValuesNeverBecomePlaceholders) {
  for (const Json& dic :
       {Json::object(), Json(nullptr),
        Json{{"poi", nullptr}, {"id", nullptr}, {"name", nullptr}, {"cityId", nullptr}}}) {
    const auto model = AddressModel::initWithJsonDictionary(dic);
    for (const auto* field :
         {&model->addressId, &model->mobile, &model->phone, &model->addressType, &model->longitude,
          &model->latitude, &model->coord_type, &model->poi, &model->groupName}) {
      EXPECT_EQ(*field, "") << dic.dump();  // named by the services: an empty text
    }
    // These optional fields may be unset or empty, but must never hold a placeholder text.
    for (const auto* field : {&model->name, &model->cityId, &model->fullAddress}) {
      EXPECT_NE(field->value_or(""), "(null)");
      EXPECT_NE(field->value_or(""), "<null>");
      EXPECT_EQ(field->value_or(""), "") << dic.dump();
    }
    EXPECT_FALSE(model->selected);
    EXPECT_EQ(model->open, 0);
  }
}

TEST(AddressModel, SelectedReadsTheTruthOfItsValue) {
  // Text that reads as a nonzero number, even " +007", counts as selected, as do "YES", "true",
  // true and 5; "no", "0", empty text, false and null do not.
  const std::vector<std::pair<Json, bool>> cases = {
      {"1", true},  {true, true},   {"true", true}, {"YES", true}, {" +007", true}, {5, true},
      {"0", false}, {false, false}, {"no", false},  {"", false},   {nullptr, false}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(AddressModel::initWithJsonDictionary(Json{{"selected", value}})->selected, expected)
        << value.dump();
  }
  EXPECT_FALSE(AddressModel::initWithJsonDictionary(Json::object())->selected);
}

TEST(AddressModel, OpenReadsItsIntegerWhenSent) {
  // Numbers and numeric text give their integer, with 3.9 truncating to 3; text such as "x", or
  // null, gives 0.
  const std::vector<std::pair<Json, long long>> cases = {
      {1, 1}, {"2", 2}, {3.9, 3}, {"x", 0}, {nullptr, 0}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(AddressModel::initWithJsonDictionary(Json{{"open", value}})->open, expected)
        << value.dump();
  }
}

}  // namespace
}  // namespace mirevo

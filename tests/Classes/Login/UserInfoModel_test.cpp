/*
 * Checks how UserInfoModel::initWithJsonDictionary fills its fields from a gateway dictionary.
 * Text fields take strings as given, and figure fields take the number a value holds. A reply that
 * is no object gives a model with empty fields.
 */
#include "Classes/Login/UserInfoModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

TEST(UserInfoModel, ReadsTextsAsTheyComeAndFiguresByTheirNumberValue) {
  const auto model = UserInfoModel::initWithJsonDictionary(
      Json{{"userImgUrl_B", "https://img.example.com/b.png"}, {"userQzName", nullptr}, {"userLevel", 3},
           {"userQzCard", "2"}, {"userQzBeans", 1200}, {"userBalance", "88.05元"}, {"userCoupons", {1}}});
  EXPECT_EQ(model->userImgUrl_B, "https://img.example.com/b.png");
  EXPECT_EQ(model->userImgUrl_M, "");
  EXPECT_EQ(model->userQzName, "") << "null is no text";
  // The number 3 becomes the text "3", while the text "2" of userQzCard becomes the number 2.
  EXPECT_EQ(model->userLevel, "3");
  EXPECT_EQ(model->userQzCard, 2);
  EXPECT_EQ(model->userQzBeans, 1200);
  // The text "88.05元" still gives 88.05: the figure is read without the trailing currency sign.
  EXPECT_DOUBLE_EQ(model->userBalance, 88.05) << "kept in double precision";
  // A list is no number, so the count stays at zero.
  EXPECT_EQ(model->userCoupons, 0);
}

TEST(UserInfoModel, AReplyThatIsNoDictionaryGivesAnEmptyModel) {
  const auto model = UserInfoModel::initWithJsonDictionary(Json::array({1, 2}));
  EXPECT_EQ(model->userQzName, "");
  EXPECT_EQ(model->userBalance, 0);
}

}  // namespace
}  // namespace mirevo::testing

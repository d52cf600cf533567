/*
 * Checks how QZModel::modelWithDic reads a UserModel from a profile dictionary, and how two models
 * merge. Top-level fields and the fields of the userInfoSns object are read separately, and a
 * field takes a value only when the value is of its own JSON kind. updateByNoEmptyWithUser and
 * updateWithModel differ in which fields they copy.
 */
#include "Classes/Login/UserModel.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

// Builds a profile reply. A discarded value means no userInfoSns key at all, because a discarded
// value is never inserted.
Json profileWith(Json sns) {
  Json reply = Json::parse(R"({"session": ["s1"], "userName": "korvo_pin", "password": null, "email": "a@b.cn",
                               "score": 260, "balance": 128.5, "schoolid": "", "labels": ["生鲜达人"]})");
  if (!sns.is_discarded()) reply["userInfoSns"] = std::move(sns);
  return reply;
}

TEST(UserModel, ReadsTheProfileAndItsSnsPartOnlyWhenThatIsAnObject) {
  const auto full = QZModel::modelWithDic<UserModel>(profileWith(Json::parse(
      R"({"unickName": "小明的pin", "userId": 3000000001, "imgUrl": "https://img/x.png", "uclass": "金牌会员",
          "petName": "小明", "email": "sns@b.cn"})")));
  EXPECT_EQ(full->session, Json::array({"s1"}));
  EXPECT_EQ(full->userName, "korvo_pin");
  EXPECT_EQ(full->password, std::nullopt) << "null leaves a field unset";
  EXPECT_EQ(full->email, "a@b.cn") << "the profile's own email, not the sns one";
  EXPECT_EQ(full->userScore, 260);
  EXPECT_EQ(full->balance, 128.5);
  // pin is read from the sns unickName. userID comes from userId, whose value 3000000001 lies
  // beyond the int32 range.
  EXPECT_EQ(full->pin, "小明的pin");
  EXPECT_EQ(full->userID, 3000000001LL);
  EXPECT_EQ(full->imgUrl, "https://img/x.png");
  EXPECT_EQ(full->levelStr, "金牌会员");
  EXPECT_EQ(full->nickName, "小明");
  // An empty text is still a value and is kept.
  EXPECT_EQ(full->schoolId, "");
  EXPECT_EQ(full->labels, Json::array({"生鲜达人"}));
  EXPECT_EQ(full->level, std::nullopt);

  // When userInfoSns is absent, a text, a list, null or a number, every sns field stays unset
  // while the top-level fields are still read.
  for (const char* sns : {"absent", "\"text\"", "[1, 2]", "null", "17"}) {
    SCOPED_TRACE(sns);
    const Json value = std::string(sns) == "absent" ? Json(Json::value_t::discarded) : Json::parse(sns);
    const auto model = QZModel::modelWithDic<UserModel>(profileWith(value));
    EXPECT_EQ(model->pin, std::nullopt);
    EXPECT_EQ(model->userID, std::nullopt);
    EXPECT_EQ(model->imgUrl, std::nullopt);
    EXPECT_EQ(model->levelStr, std::nullopt);
    EXPECT_EQ(model->nickName, std::nullopt);
    EXPECT_EQ(model->userName, "korvo_pin");
  }
}

TEST(UserModel, TakesAFieldOnlyInItsOwnKind) {
  const auto model = QZModel::modelWithDic<UserModel>(Json::parse(
      R"({"userName": 77, "email": {"x": 1}, "score": "260", "balance": true, "labels": "生鲜达人",
          "userInfoSns": {"userId": "12", "petName": ["小明"]}})"));
  // A number is accepted for a text field and written as its digits. Every other mismatch here
  // leaves the field unset, including the text "260" for score and the text "12" for userId.
  EXPECT_EQ(model->userName, "77");
  EXPECT_EQ(model->email, std::nullopt);
  EXPECT_EQ(model->userScore, std::nullopt);
  EXPECT_EQ(model->balance, std::nullopt);
  EXPECT_EQ(model->labels, std::nullopt);
  EXPECT_EQ(model->userID, std::nullopt);
  EXPECT_EQ(model->nickName, std::nullopt);

  // A top-level list gives a model with nothing read into it.
  const auto none = QZModel::modelWithDic<UserModel>(Json::array({1, 2}));
  EXPECT_EQ(none->userName, std::nullopt);
}

class UserMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mine.userName = "pin_a";
    mine.password = "digest";
    mine.email = "old@b.cn";
    mine.nickName = "旧名";
    mine.session = Json::array({"mine"});
    mine.md5PIN = "md5";
  }
  UserModel mine;
};

// A field unset in the incoming model never clears the existing one. A set field replaces it, even
// when its value is an empty text.
TEST_F(UserMergeTest, ASetFieldReplacesAndAnUnsetOneNeverClears) {
  UserModel theirs;
  theirs.email = "new@b.cn";
  mine.updateByNoEmptyWithUser(theirs);
  EXPECT_EQ(mine.email, "new@b.cn");
  EXPECT_EQ(mine.userName, "pin_a");
  EXPECT_EQ(mine.nickName, "旧名");

  UserModel emptied;
  emptied.userName = "";
  mine.updateByNoEmptyWithUser(emptied);
  EXPECT_EQ(mine.userName, "") << "an empty text does replace";
}

// updateByNoEmptyWithUser leaves session, bean, md5PIN and captchaArray alone, while level and
// type do merge. updateWithModel copies the four fields that were left alone.
TEST_F(UserMergeTest, TheProfileMergeLeavesSessionBeanDigestAndCaptchaWhereTheModelCopyTakesThem) {
  UserModel theirs;
  theirs.session = Json::array({"theirs"});
  theirs.bean = "9";
  theirs.md5PIN = "other";
  theirs.captchaArray = Json::array({"ab12"});
  theirs.level = 3;
  theirs.type = "1";

  UserModel merged = mine;
  merged.updateByNoEmptyWithUser(theirs);
  EXPECT_EQ(merged.session, Json::array({"mine"}));
  EXPECT_EQ(merged.bean, std::nullopt);
  EXPECT_EQ(merged.md5PIN, "md5");
  EXPECT_EQ(merged.captchaArray, std::nullopt);
  EXPECT_EQ(merged.level, 3);
  EXPECT_EQ(merged.type, "1");

  mine.updateWithModel(theirs);
  EXPECT_EQ(mine.session, Json::array({"theirs"}));
  EXPECT_EQ(mine.bean, "9");
  EXPECT_EQ(mine.md5PIN, "other");
  EXPECT_EQ(mine.captchaArray, Json::array({"ab12"}));
}

}  // namespace
}  // namespace mirevo

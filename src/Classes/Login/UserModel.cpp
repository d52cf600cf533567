/*
 * Fills a user model from a reply dictionary and merges one model into another. Each small reader
 * gives an unset value when the key is missing or holds another kind of value, so setDataWithDic
 * assigns every field it reads outright. updateByNoEmptyWithUser copies only the fields that are
 * set in the other model, and copyDeclaredPropertiesFrom adds the four fields that it leaves out.
 */
#include "Classes/Login/UserModel.h"

#include <cmath>
#include <limits>

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

const Json& field(const Json& dic, const char* key) { return valueForKey(dic, key); }

// Integers and floats alike come back as a double.
std::optional<double> numberField(const Json& dic, const char* key) {
  const Json& value = field(dic, key);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

// A whole number within long long's range; ids beyond 2^31 stay exact.
std::optional<long long> integerField(const Json& dic, const char* key) {
  const Json& value = field(dic, key);
  if (value.is_number_integer()) {
    // An unsigned value above long long's maximum, such as 2^63, is unset rather than wrapped.
    if (value.is_number_unsigned() && value.get<unsigned long long>() >
                                          static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      return std::nullopt;
    }
    return value.get<long long>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A float must be finite and under 9.2e18 in size, just below 2^63, so the cast stays in
    // range. It truncates toward zero: 12.9 gives 12 and -12.9 gives -12.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

std::optional<Json> listField(const Json& dic, const char* key) {
  const Json& value = field(dic, key);
  if (!value.is_array()) return std::nullopt;
  return value;
}

}  // namespace

UserModel::Text UserModel::textField(const Json& dic, const char* key) {
  const Json& value = field(dic, key);
  if (value.is_string() || value.is_number()) return textOfValue(value);
  return std::nullopt;
}

void UserModel::setDataWithDic(const Json& dic) {
  session = listField(dic, "session");
  userName = textField(dic, "userName");
  password = textField(dic, "password");
  email = textField(dic, "email");
  userScore = numberField(dic, "score");
  balance = numberField(dic, "balance");
  // The five nested fields keep their earlier values when "userInfoSns" is missing or not an
  // object. Level, type, bean, md5PIN and captchaArray are never read here.
  if (const Json& sns = field(dic, "userInfoSns"); sns.is_object()) {
    pin = textField(sns, "unickName");
    userID = integerField(sns, "userId");
    imgUrl = textField(sns, "imgUrl");
    levelStr = textField(sns, "uclass");
    nickName = textField(sns, "petName");
  }
  schoolId = textField(dic, "schoolid");
  labels = listField(dic, "labels");
}

void UserModel::updateByNoEmptyWithUser(const UserModel& other) {
  copyIfSet(userName, other.userName);
  copyIfSet(password, other.password);
  copyIfSet(email, other.email);
  copyIfSet(nickName, other.nickName);
  copyIfSet(userScore, other.userScore);
  copyIfSet(balance, other.balance);
  copyIfSet(level, other.level);
  copyIfSet(levelStr, other.levelStr);
  copyIfSet(pin, other.pin);
  copyIfSet(userID, other.userID);
  copyIfSet(imgUrl, other.imgUrl);
  copyIfSet(schoolId, other.schoolId);
  copyIfSet(type, other.type);
  copyIfSet(labels, other.labels);
}

void UserModel::copyDeclaredPropertiesFrom(const QZModel& other) {
  // `other` must be a UserModel, because the static cast does not check.
  const auto& user = static_cast<const UserModel&>(other);
  updateByNoEmptyWithUser(user);
  copyIfSet(session, user.session);
  copyIfSet(bean, user.bean);
  copyIfSet(md5PIN, user.md5PIN);
  copyIfSet(captchaArray, user.captchaArray);
}

}  // namespace mirevo

#pragma once

#include <optional>
#include <string>

#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The signed-in user as the login session keeps it: the maker-account name
// and password of a login being made, then a model named after the ticket's
// pin into which the profile of "newUserInfo" is merged. Fields are unset
// when nothing gave them a value: a missing key, a null, or a value of
// another kind than the field's (a text field takes a text or the decimal
// text of a number, a number field a number, a list field a list).
class UserModel : public QZModel {
 public:
  using Text = std::optional<std::string>;

  std::optional<Json> session;
  Text userName;
  Text password;
  Text email;
  Text nickName;
  std::optional<double> userScore;
  std::optional<double> balance;
  std::optional<long long> level;
  Text levelStr;
  Text pin;
  std::optional<long long> userID;
  Text imgUrl;
  Text schoolId;
  Text type;
  Text bean;
  Text md5PIN;
  std::optional<Json> captchaArray;
  std::optional<Json> labels;

  // How a text field is read from a dictionary: a text, or a number's
  // decimal text; unset otherwise.
  static Text textField(const Json& dic, const char* key);

  // Reads the reply's fields; those of "userInfoSns" only when it is an object.
  void setDataWithDic(const Json& dic) override;
  // Copies each profile field that is set in `other` (an empty text
  // replaces, an unset field never clears); the session, bean, pin digest
  // and captcha answer stay.
  void updateByNoEmptyWithUser(const UserModel& other);

 protected:
  void copyDeclaredPropertiesFrom(const QZModel& other) override;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// A user's figures as the main gateway's "user/info" gives them (no screen
// asks for them or shows them): the picture addresses, the maker name and
// level, the card, beans, balance and coupons. Each JSON key is the field's
// name; texts are taken as they come (a missing or null one is empty),
// figures by their number value (0 when missing).
class UserInfoModel {
 public:
  static std::shared_ptr<UserInfoModel> initWithJsonDictionary(const Json& dic);

  std::string userImgUrl_B;
  std::string userImgUrl_M;
  std::string userImgUrl_S;
  std::string userQzName;
  std::string userLevel;
  // Held in double precision: they are money and counts.
  double userQzCard = 0;
  double userQzBeans = 0;
  double userBalance = 0;
  double userCoupons = 0;
};

}  // namespace mirevo

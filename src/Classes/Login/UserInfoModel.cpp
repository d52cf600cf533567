/*
 * Builds a UserInfoModel from a reply object by walking two tables of key and member pointer. The
 * five text members take textOfValue of their key, and the four figures take doubleOfValue. A new
 * field needs one pair in the matching table.
 */
#include "Classes/Login/UserInfoModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<UserInfoModel> UserInfoModel::initWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<UserInfoModel>();
  // Member pointers let one loop fill each member; each key text must match the JSON key exactly.
  for (auto [key, text] : {std::pair{"userImgUrl_B", &UserInfoModel::userImgUrl_B},
                           std::pair{"userImgUrl_M", &UserInfoModel::userImgUrl_M},
                           std::pair{"userImgUrl_S", &UserInfoModel::userImgUrl_S},
                           std::pair{"userQzName", &UserInfoModel::userQzName},
                           std::pair{"userLevel", &UserInfoModel::userLevel}}) {
    (*model).*text = textOfValue(valueForKey(dic, key));
  }
  for (auto [key, figure] : {std::pair{"userQzCard", &UserInfoModel::userQzCard},
                             std::pair{"userQzBeans", &UserInfoModel::userQzBeans},
                             std::pair{"userBalance", &UserInfoModel::userBalance},
                             std::pair{"userCoupons", &UserInfoModel::userCoupons}}) {
    (*model).*figure = doubleOfValue(valueForKey(dic, key));
  }
  return model;
}

}  // namespace mirevo

#pragma once

#include <cstdint>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"

namespace mirevo {

// One decoded reply: the header's status and sequence number and whatever the
// reply's fields carried. Fields the reply does not carry stay 0 or empty.
struct VQLoginResponseInfo {
  uint8_t status = 0;
  int32_t seq = 0;
  int16_t errorVersion = 0;
  int16_t errorCode = 0;
  std::string errorMessage;
  VQLoginBytes tgtA2;
  int32_t refreshInterval = 0;
  int32_t expiredInterval = 0;
  std::string encryptKey;
  VQLoginBytes picData;
  std::string pin;
  VQLoginBytes token;
  int32_t limitTime = 0;
  std::string appToH5Url;
  int32_t messagePwdExpireTime = 0;
  std::string accessToken;
  int32_t expireTime = 0;
  std::string refreshToken;
  std::string openID;
  std::string scope;
  int32_t unionType = 0;
  std::string welcomeUrl;
  std::string userInfo;
};

}  // namespace mirevo

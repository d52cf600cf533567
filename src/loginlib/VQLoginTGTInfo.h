#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {

// The login ticket: pin, A2 bytes, when it was made and its two lifetimes (seconds).
struct VQLoginTGTInfo {
  std::string pin;
  VQLoginBytes a2;
  std::optional<sys::WallTime> a2CreateTime;
  int32_t a2ExpiredInterval = 0;
  int32_t a2RefreshInterval = 0;
};

// The stored login as read from the keychain at one moment.
struct VQLoginKeychainInfo {
  std::string account;
  std::string password;
  std::string pin;
  VQLoginBytes a2;
  std::optional<sys::WallTime> a2CreateTime;
  int32_t a2ExpiredInterval = 0;
  int32_t a2RefreshInterval = 0;
};

// The access token of a WeChat or QQ sign-in.
struct VQLoginWXQQTokenInfo {
  std::string accessToken;
  std::string refreshToken;
  std::string openID;
  std::string scope;
  int32_t expireTime = 0;
};

}  // namespace mirevo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "loginlib/VQLoginTGTInfo.h"

namespace mirevo {

// The only code that touches the login library's keychain items: the signed-in
// account with its password and pin, the A2 ticket with its creation time and
// lifetimes, the WeChat/QQ token and the library's device GUID. A save writes
// each value that qualifies and leaves the other items as they are.
class VQLoginKeychainStore {
 public:
  static constexpr const char* kLoginService = "com.QZ.VQLoginService";
  static constexpr const char* kTokenService = "com.QZ.VQLogin.WXQQ.Service";
  static constexpr const char* kGUIDService = "com.QZ.VQLogin.GUID";

  static void saveAccount(std::string_view account, std::string_view password, std::string_view pin,
                          const VQLoginBytes& a2, std::optional<sys::WallTime> a2CreateTime,
                          int32_t a2ExpiredInterval, int32_t a2RefreshInterval);
  static void saveAccessToken(std::string_view accessToken, int32_t expireTime, std::string_view refreshToken,
                              std::string_view openID, std::string_view scope);

  static std::optional<std::string> getAccount();
  static std::optional<std::string> getPassword();
  static std::optional<std::string> getPIN();
  static std::optional<VQLoginBytes> getA2();
  static std::optional<sys::WallTime> getA2CreateTime();
  static int32_t getA2ExpiredInterval();
  static int32_t getA2RefreshInterval();
  // Made and stored on first read.
  static std::string getGUID();
  static std::optional<std::string> getAccessToken();
  static std::optional<std::string> getRefreshToken();
  static std::optional<std::string> getOpenID();
  static std::optional<std::string> getScope();
  static int32_t getExpireTime();

  static bool removeAccount();
  static bool removePassword();
  static bool removePIN();
  static bool removeA2();
  static bool removeA2CreateTime();
  static bool removeA2ExpiredInterval();
  static bool removeA2RefreshInterval();
  static bool removeGUID();
  static bool removeAllButAccount();
  static bool removeAll();
  static bool removeAllWX();

  // The stored form of a creation time: UTC seconds since 1970 as decimal
  // text, so a change of time zone or daylight saving cannot age a ticket.
  static std::string createTimeText(sys::WallTime time);
  // Reads that form, and the local date text of earlier versions.
  static std::optional<sys::WallTime> createTimeFromText(std::string_view text);
};

}  // namespace mirevo

/*
 * Maps each login value to a keychain item under one of three services and converts between typed
 * values and stored text: A2 as Base64, creation time as decimal seconds, lifetimes and token
 * expiry as decimal numbers. Saves write only non-empty texts and positive numbers, so an empty
 * argument keeps the old item rather than clearing it. Reads treat an absent or empty item as
 * missing. Removals go one item at a time, and the bulk removals ignore each item's result.
 */
#include "loginlib/VQLoginKeychainStore.h"

#include <cstdlib>

#include "Common/codec/Digest.h"
#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginCustomInfoHelper.h"
#include "loginlib/VQLoginRandom.h"
#include "platform/sys/Keychain.h"

namespace mirevo {
namespace {

// Item names inside the services; a renamed constant no longer finds items stored under the old
// name.
constexpr const char* kAccount = "VQLoginAccount";
constexpr const char* kPasswd = "VQLoginPasswd";
constexpr const char* kPIN = "VQLoginPIN";
constexpr const char* kA2 = "VQLoginA2";
constexpr const char* kA2CreateTime = "VQLoginA2CreateTime";
constexpr const char* kA2ExpiredTime = "VQLoginA2ExpiredTime";
constexpr const char* kA2RefreshTime = "VQLoginA2RefreshTime";
constexpr const char* kAccessToken = "VQLoginWXQQAccessToken";
constexpr const char* kExpireTime = "VQLoginWXQQExpireTime";
constexpr const char* kRefreshToken = "VQLoginWXQQRefreshToken";
constexpr const char* kOpenID = "VQLoginWXQQOpenID";
constexpr const char* kScope = "VQLoginWXQQScope";
constexpr const char* kGUID = "VQLoginGUID";

void write(const char* service, const char* account, const std::string& value) {
  sys::Keychain::shared().setPassword(service, account, value);
}

void writeText(const char* service, const char* account, std::string_view value) {
  // An empty text is not written, so an existing item keeps its value instead of being cleared.
  if (!value.empty()) write(service, account, std::string(value));
}

// A missing item and an empty text both count as missing.
std::optional<std::string> read(const char* service, const char* account) {
  auto value = sys::Keychain::shared().password(service, account);
  // An empty stored text is reported like an absent item, so callers cannot tell the two apart.
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// The leading decimal number of the item's text, narrowed to 32 bits; 0 when missing.
int32_t readNumber(const char* service, const char* account) {
  const auto text = read(service, account);
  if (!text) return 0;
  // Parsed through 64 bits and cut to the low 32: '4294967297' gives 1, '3000000000' gives
  // -1294967296, and text without leading digits gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text->c_str(), nullptr, 10)));
}

bool remove(const char* service, const char* account) {
  // Any status but Success gives false.
  return sys::Keychain::shared().deletePassword(service, account) == sys::KeychainStatus::Success;
}

// Sixteen random bytes with the version nibble set to 4 and the top variant bits to 10, written as
// 32 upper-case hex digits with no dashes.
std::string newGUID() {
  uint8_t bytes[16];
  VQLoginRandom::fill(bytes, sizeof bytes);
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return codec::hexString(bytes, sizeof bytes, codec::HexCase::Upper);
}

}  // namespace

std::string VQLoginKeychainStore::createTimeText(sys::WallTime time) {
  // floor, not truncation: a time 1.5 s before 1970 is stored as -2, not -1.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
  return std::to_string(static_cast<long long>(seconds));
}

std::optional<sys::WallTime> VQLoginKeychainStore::createTimeFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Only plain digits, at most 18 of them, are read as seconds, which keeps strtoll inside 64
  // bits; any other text, including one with a leading minus sign, goes to the date parser.
  const bool digitsOnly = text.find_first_not_of("0123456789") == std::string_view::npos;
  if (digitsOnly && text.size() <= 18) {
    const long long seconds = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return sys::WallTime(std::chrono::seconds(seconds));
  }
  return VQLoginCustomInfoHelper::dateFromString(text);
}

void VQLoginKeychainStore::saveAccount(std::string_view account, std::string_view password, std::string_view pin,
                                       const VQLoginBytes& a2, std::optional<sys::WallTime> a2CreateTime,
                                       int32_t a2ExpiredInterval, int32_t a2RefreshInterval) {
  writeText(kLoginService, kAccount, account);
  writeText(kLoginService, kPasswd, password);
  writeText(kLoginService, kPIN, pin);
  // Stored as Base64 text with the token flags that getA2 decodes with.
  if (!a2.empty()) write(kLoginService, kA2, VQLoginBase64::base64StringFromData(a2, kVQLoginBase64TokenFlags));
  if (a2CreateTime) write(kLoginService, kA2CreateTime, createTimeText(*a2CreateTime));
  // Intervals below 1 are not written, leaving any older value; a missing interval reads back as
  // 0.
  if (a2ExpiredInterval >= 1) write(kLoginService, kA2ExpiredTime, std::to_string(a2ExpiredInterval));
  if (a2RefreshInterval >= 1) write(kLoginService, kA2RefreshTime, std::to_string(a2RefreshInterval));
}

void VQLoginKeychainStore::saveAccessToken(std::string_view accessToken, int32_t expireTime,
                                           std::string_view refreshToken, std::string_view openID,
                                           std::string_view scope) {
  writeText(kTokenService, kAccessToken, accessToken);
  if (expireTime >= 1) write(kTokenService, kExpireTime, std::to_string(expireTime));
  writeText(kTokenService, kRefreshToken, refreshToken);
  writeText(kTokenService, kOpenID, openID);
  writeText(kTokenService, kScope, scope);
}

std::optional<std::string> VQLoginKeychainStore::getAccount() { return read(kLoginService, kAccount); }
std::optional<std::string> VQLoginKeychainStore::getPassword() { return read(kLoginService, kPasswd); }
std::optional<std::string> VQLoginKeychainStore::getPIN() { return read(kLoginService, kPIN); }

std::optional<VQLoginBytes> VQLoginKeychainStore::getA2() {
  const auto text = read(kLoginService, kA2);
  if (!text) return std::nullopt;
  // Once a text is present the result is always engaged, holding whatever the decoder returns.
  return VQLoginBase64::dataFromBase64String(*text, kVQLoginBase64TokenFlags);
}

std::optional<sys::WallTime> VQLoginKeychainStore::getA2CreateTime() {
  const auto text = read(kLoginService, kA2CreateTime);
  if (!text) return std::nullopt;
  return createTimeFromText(*text);
}

int32_t VQLoginKeychainStore::getA2ExpiredInterval() { return readNumber(kLoginService, kA2ExpiredTime); }
int32_t VQLoginKeychainStore::getA2RefreshInterval() { return readNumber(kLoginService, kA2RefreshTime); }

std::string VQLoginKeychainStore::getGUID() {
  // The GUID lives under its own service, so removeAll and removeAllWX leave it alone; a stored
  // one is returned unchanged.
  if (auto guid = read(kGUIDService, kGUID)) return *guid;
  // Made only when none is stored; if the write does not take, the next call makes another.
  std::string guid = newGUID();
  write(kGUIDService, kGUID, guid);
  return guid;
}

std::optional<std::string> VQLoginKeychainStore::getAccessToken() { return read(kTokenService, kAccessToken); }
std::optional<std::string> VQLoginKeychainStore::getRefreshToken() { return read(kTokenService, kRefreshToken); }
std::optional<std::string> VQLoginKeychainStore::getOpenID() { return read(kTokenService, kOpenID); }
std::optional<std::string> VQLoginKeychainStore::getScope() { return read(kTokenService, kScope); }
int32_t VQLoginKeychainStore::getExpireTime() { return readNumber(kTokenService, kExpireTime); }

bool VQLoginKeychainStore::removeAccount() { return remove(kLoginService, kAccount); }
bool VQLoginKeychainStore::removePassword() { return remove(kLoginService, kPasswd); }
bool VQLoginKeychainStore::removePIN() { return remove(kLoginService, kPIN); }
bool VQLoginKeychainStore::removeA2() { return remove(kLoginService, kA2); }
bool VQLoginKeychainStore::removeA2CreateTime() { return remove(kLoginService, kA2CreateTime); }
bool VQLoginKeychainStore::removeA2ExpiredInterval() { return remove(kLoginService, kA2ExpiredTime); }
bool VQLoginKeychainStore::removeA2RefreshInterval() { return remove(kLoginService, kA2RefreshTime); }
bool VQLoginKeychainStore::removeGUID() { return remove(kGUIDService, kGUID); }

bool VQLoginKeychainStore::removeAllButAccount() {
  // Each result is discarded and the call answers true, so an absent item does not fail it; the
  // account item stays.
  removePassword();
  removePIN();
  removeA2();
  removeA2CreateTime();
  removeA2ExpiredInterval();
  removeA2RefreshInterval();
  return true;
}

bool VQLoginKeychainStore::removeAll() {
  // Account first, then everything else through removeAllButAccount.
  removeAccount();
  return removeAllButAccount();
}

bool VQLoginKeychainStore::removeAllWX() {
  // Token items are removed by key directly, since they have no single removers of their own.
  remove(kTokenService, kAccessToken);
  remove(kTokenService, kExpireTime);
  remove(kTokenService, kRefreshToken);
  remove(kTokenService, kOpenID);
  remove(kTokenService, kScope);
  return true;
}

}  // namespace mirevo

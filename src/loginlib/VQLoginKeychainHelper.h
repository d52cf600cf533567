#pragma once

#include <optional>

#include "loginlib/VQLoginTGTInfo.h"

namespace mirevo {

// A snapshot of the stored login, read once, and the four questions that
// sign-in at launch asks of it. Never refreshed: code that changes the stored
// login makes a new helper.
class VQLoginKeychainHelper {
 public:
  VQLoginKeychainHelper() : loginInfo(getLoginInfo()) {}
  explicit VQLoginKeychainHelper(std::optional<VQLoginKeychainInfo> snapshot) : loginInfo(std::move(snapshot)) {}

  static VQLoginKeychainInfo getLoginInfo();

  bool existUser() const;
  bool existA2() const;
  // Strictly older than the lifetime, by the current calendar time. A ticket
  // whose creation time cannot be read counts as expired and due for refresh.
  bool a2Expired() const;
  bool a2NeedRefresh() const;
  VQLoginTGTInfo getTGTInfo() const;
  static std::string guid();

  std::optional<VQLoginKeychainInfo> loginInfo;

 private:
  bool olderThan(int32_t seconds) const;
};

}  // namespace mirevo

#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "loginlib/VQLoginByteBuffer.h"

namespace mirevo {

// The request state of one login client: every message's header and fields
// are built from it. Plain values; an empty text or byte value is "absent".
struct VQLoginTLVInfo {
  int64_t uid = 0;
  int32_t partion = 0;
  int32_t seq = 0;
  int32_t clientIP = 0;
  int16_t headerVersion = 0;
  std::string account;
  std::string password;
  int16_t guidVersion = 0;
  int16_t terminalType = 0;
  int32_t osVer = 0;
  std::string guid;
  int16_t dbBufVer = 0;
  int16_t appID = 0;
  std::string clientType;
  std::string clientOSVersion;
  std::string appClientVer;
  std::string screen;
  std::string appName;
  std::string networkType;
  std::string area;
  std::string uuid;
  int32_t getSig = 0;
  std::string sdkVersion;
  VQLoginBytes tgtA2;
  std::string pin;
  std::string token;
  std::string encryptKey;
  std::string authCode;
  bool refreshAuthCode = false;
  int32_t elapsedTime = 0;
  uint8_t replyCode = 0;
  uint8_t reportType = 0;
  std::string appToH5Url;
  std::string phoneNumber;
  std::string messagePwd;
  std::string wxCode;
  std::string qqAccessToken;
  std::string qqOpenID;
};

// The request state as the client, its commands and their reports share it.
// Commands run on task threads beside the main thread, so every access takes
// the lock, and each task builds its message from a copy taken when it starts.
class VQLoginSharedTLVInfo {
 public:
  VQLoginSharedTLVInfo() = default;
  explicit VQLoginSharedTLVInfo(VQLoginTLVInfo info) : info_(std::move(info)) {}

  VQLoginTLVInfo snapshot() const {
    std::lock_guard lock(mutex_);
    return info_;
  }
  void update(const std::function<void(VQLoginTLVInfo&)>& change) {
    std::lock_guard lock(mutex_);
    change(info_);
  }
  void replace(VQLoginTLVInfo info) {
    std::lock_guard lock(mutex_);
    info_ = std::move(info);
  }

 private:
  mutable std::mutex mutex_;
  VQLoginTLVInfo info_;
};

}  // namespace mirevo

#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo {

// The key-exchange manager: holds the session key and is the entry to the
// main-gateway request signature. One per process. Request builders read it
// on the main thread and on background threads, so its value is guarded.
class SecurityManager {
 public:
  static SecurityManager& sharedSecurityManager();

  // Absent until a key exchange has completed.
  std::optional<std::string> sessionKey() const;
  void setSessionKey(std::optional<std::string> sessionKey);

  // What the main-gateway signer gives for these fields in this order:
  // {"st", "sv", "sign"}, or nothing when a listed field has no value.
  static std::optional<Json> signWithDict(const Json& dict, const std::vector<std::string>& keys);

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> sessionKey_;
};

}  // namespace mirevo

#pragma once

#include <memory>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// Whether "gw/saveToken" registered the token: a reply whose "code" is the
// text "0" (the number 0 does not count).
bool saveTokenSucceeded(const sys::Result<Json>& outcome);

// Registers the push token with the product gateway ("gw/saveToken"); the
// outcome is kept in user defaults for the next start. One for the process.
class MessageManager {
 public:
  static MessageManager& sharedMessageManager();
  MessageManager();

  void registerDeviceToken(const std::string& token);

 private:
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
};

}  // namespace mirevo

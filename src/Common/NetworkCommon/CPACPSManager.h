#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo {

// The affiliate manager: the affiliate context of the link that opened the
// application and the marketing id. One per process; written on the main
// thread, read by request builders on any thread, so guarded.
class CPACPSManager {
 public:
  static CPACPSManager& sharedCPACPSManager();

  // A dictionary (text keys), empty at creation.
  Json handleOpenURLContext() const;
  void setHandleOpenURLContext(Json context);

  std::optional<std::string> usid() const;
  void setUsid(std::optional<std::string> usid);

 private:
  mutable std::mutex mutex_;
  Json handleOpenURLContext_ = Json::object();
  std::optional<std::string> usid_;
};

}  // namespace mirevo

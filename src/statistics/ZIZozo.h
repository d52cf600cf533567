#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The push-registration service's base address (the path "/ios/query" is fixed).
inline const sys::Setting kZRPServiceURL{"PUSH_SERVICE_URL", "https://push.mirevo.com"};
// Errors the client makes itself: an answer with a status outside 200–299.
inline constexpr const char* kZRPErrorDomain = "ZRPErrorDomain";

// An alert made from a received notification.
struct ZRPAlert {
  std::string title;
  std::string message;
  std::string buttonTitle;
};

// The client of the push-registration service: registration of the
// notification token, the one-time log-in of the device, tags, stop and
// restart of delivery. State lives in user defaults; callbacks run on the
// main loop, and a missing callback is not called.
class ZIZozo {
 public:
  using CompletedBlock = std::function<void(const std::string& reply)>;
  using FailureBlock = std::function<void(const sys::Error& error)>;
  using AlertPresenter = std::function<void(const ZRPAlert& alert)>;

  static void ZRPRegisterToServer(const std::vector<uint8_t>& deviceToken, const std::string& appId,
                                  CompletedBlock completed, FailureBlock failure);
  static void ZRPInitPushServer(const std::string& appId);
  static void ZRPAddTag(const Json& tags, const std::string& appId, CompletedBlock completed, FailureBlock failure);
  static void ZRPRemoveTag(const Json& tags, const std::string& appId, CompletedBlock completed,
                           FailureBlock failure);
  static void ZRPStopPushWithCompeletedBlock(CompletedBlock completed, FailureBlock failure);
  static void ZRPStartPushWithCompeletedBlock(CompletedBlock completed, FailureBlock failure);
  static bool isStartedPush();
  static std::optional<std::string> GetAppId();
  // Shows "title" and "aps"."alert" of the payload with one button "确定",
  // through the presenter the application shell installs.
  static void ZRPAlertRemoteNotification(const Json& payload);
  static void setAlertPresenter(AlertPresenter presenter);

  // The token's bytes as lower-case hexadecimal digits, two per byte.
  static std::string tokenText(const std::vector<uint8_t>& deviceToken);
  // A reply body read in the charset its content type names (ISO-8859-1 when
  // it names none), as UTF-8.
  static std::string replyText(const std::string& body, const std::optional<std::string>& contentType);
};

}  // namespace mirevo

#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Common/NetworkCommon/NetworkController.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The URL scheme, with "://", of links the affiliate context is read from.
extern const sys::Setting kAffiliateSchemePrefix;

// What an affiliate link says: the function name after the scheme and the
// members of the JSON object in its query, when it holds one.
struct AffiliateLink {
  std::string functionId;
  std::optional<Json> members;
  bool verifying() const { return functionId == "tornil"; }
};

// The affiliate manager: the affiliate context of the link that opened the
// application and the marketing id (`usid`) the main gateway's "cps"
// lookup gives for it. Nothing in the application hands it a link. One per
// process; links and replies are handled on the main thread, and request
// builders read the context and the id on any thread, so both are guarded.
class CPACPSManager : public NetworkControllerDelegate,
                      public std::enable_shared_from_this<CPACPSManager> {
 public:
  // Links outside these lengths (in UTF-16 code units) are refused.
  static constexpr size_t kShortestLink = 20;
  static constexpr size_t kLongestLink = 1000;

  static CPACPSManager& sharedCPACPSManager();

  CPACPSManager();
  ~CPACPSManager() override;
  CPACPSManager(const CPACPSManager&) = delete;
  CPACPSManager& operator=(const CPACPSManager&) = delete;

  // A dictionary (text keys), empty at creation.
  Json handleOpenURLContext() const;
  void setHandleOpenURLContext(Json context);

  std::optional<std::string> usid() const;
  void setUsid(std::optional<std::string> usid);

  // Seconds since 1 January 2001 (UTC) of the last verifying link.
  double handleOpenURLStartTimer() const { return handleOpenURLStartTimer_; }
  void setHandleOpenURLStartTimer(double seconds) { handleOpenURLStartTimer_ = seconds; }

  // Takes a link of the configured scheme: a verifying link ("tornil")
  // starts a fresh context and asks "cps" for the marketing id, any other
  // adds to the current context. False for no link, a link of another
  // scheme, or one too short or too long.
  bool handleOpenURL(const std::optional<std::string>& url);
  // The reading of a link's text; nothing when it is refused.
  static std::optional<AffiliateLink> parseLink(std::string_view url);

  // Sends "cps" with the context.
  void getHandleOpenURLVerify();
  // The same, and `action` runs when the reply is in.
  void getHandleOpenURLVerifyWithTarget(std::function<void()> action);

 private:
  void sendVerify();
  void handleReply(NetworkController& controller, const std::optional<Json>& components);

  mutable std::mutex mutex_;
  Json handleOpenURLContext_ = Json::object();
  std::optional<std::string> usid_;
  double handleOpenURLStartTimer_ = 0;
  std::shared_ptr<NetworkController> handleOpenURLDao_;
  std::function<void()> cpsVerifyAction_;
};

}  // namespace mirevo

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The salt of the POST body signature, shared with the gateway.
extern const sys::Setting kProductGatewaySignSalt;

// The envelope of a gateway reply: the request succeeded exactly when "code"
// is the text "0"; "msg" is read as text.
struct BrisaEnvelope {
  bool success = false;
  std::string msg;
  // The reply, when it is an object.
  const Json* reply = nullptr;

  bool hasResult() const { return reply && reply->contains("result"); }
  // Null when missing, also when there is no reply at all.
  const Json& result() const;
};

// Reads the envelope of a reply; none (or one that is no object) fails.
BrisaEnvelope readBrisaEnvelope(const Json* reply);

// The product-gateway client. Each manager or screen owns one (through a
// std::shared_ptr) and starts filled descriptions on it; the client adds the
// client fields, the account's pin and on POST the signature, keeps one
// worker per request key and calls the finish callback once, on the main
// loop. A request may be started from any thread. Cancelling, replacing by an identical request and destroying the
// client all drop running requests without any callback.
class BrisaNetWork : public BrisaNetworkBaseDelegate,
                     public std::enable_shared_from_this<BrisaNetWork> {
 public:
  using TextSource = std::function<std::string()>;

  BrisaNetWork() = default;
  // The workers go with the client; each cancels its own request silently.
  ~BrisaNetWork() override = default;
  BrisaNetWork(const BrisaNetWork&) = delete;
  BrisaNetWork& operator=(const BrisaNetWork&) = delete;

  void startWithSetup(const std::shared_ptr<BrisaRequestSetup>& setup,
                      BrisaRequestSetup::FinishBlock didFinish,
                      BrisaRequestSetup::CancelBlock didCancel);
  void cancel();

  // A new worker filed under the description's request key; a worker already
  // filed there is dropped, and with it its running request.
  std::shared_ptr<BrisaNetWorkBase> createNetworkWithSetup(const std::shared_ptr<BrisaRequestSetup>& setup);
  // The field dictionary handed to the worker.
  Json buildUpParamsWithRequestSetup(const BrisaRequestSetup& setup) const;

  // MD5 of the compact JSON text of `params` followed by the salt, as upper-case hex.
  static std::string signKeyForBody(const Json& params);
  // MD5 of address, function id and parameter text, as lower-case hex.
  static std::string requestKey(const BrisaRequestSetup& setup);

  // The main-gateway signature ({"st", "sv", "sign"}) of the description's
  // function id, "body" and "openudid" parameters; nothing calls it.
  static std::optional<Json> signWithSetup(const BrisaRequestSetup& setup);

  static std::string getAppName() { return "Mirevo"; }
  static std::string getChannel() { return "AppStore"; }
  static std::string getPlatForm() { return "IOS"; }

  // Where the signed-in account's pin and the session's push token come
  // from. The account layers sit above this one and plug themselves in;
  // until they do, both are absent and neither field is sent.
  static void setPinSource(TextSource source);
  static void setDeviceTokenSource(TextSource source);

  // Workers filed so far (finished ones stay until cancel or replacement).
  size_t requestCount() const;

  void networkDidSuccess(BrisaNetWorkBase& worker, const BrisaReport& report) override;
  void networkDidFail(BrisaNetWorkBase& worker, const BrisaReport& report) override;

 private:
  // Screens start requests from background queues too; the list is shared
  // with the main loop's cancels and reports.
  mutable std::mutex requestListMutex_;
  std::map<std::string, std::shared_ptr<BrisaNetWorkBase>> requestList_;
};

}  // namespace mirevo

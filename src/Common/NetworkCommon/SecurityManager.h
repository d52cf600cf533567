#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Common/NetworkCommon/NetworkController.h"
#include "platform/sys/Json.h"

namespace mirevo {

inline constexpr const char* kSecurityErrorDomain = "SecurityErrorDomain";

// The key-exchange manager: the entry to the main-gateway request
// signature, and a three-step exchange with the main gateway over the
// delegate layer ("loginTalk" for the gateway's RSA public key, "security"
// with a fresh envelope key under it for a DES session key under the
// envelope key, "moduleEncrypt" for the table of function modes). Nothing in
// the application starts the exchange. One per process; the exchange runs
// on the main thread, and the session key is read by request builders on
// any thread, so the state is guarded.
class SecurityManager : public NetworkControllerDelegate,
                        public std::enable_shared_from_this<SecurityManager> {
 public:
  // Told once when an exchange ends: nothing when it completed, else why
  // it stopped.
  using Action = std::function<void(const std::optional<NetworkControllerError>& error)>;

  // The tag the gateway's key is kept under while the envelope is sealed.
  static constexpr const char* kPeerKeyTag = "hbWtcfpngo618";

  static SecurityManager& sharedSecurityManager();

  SecurityManager();
  ~SecurityManager() override;
  SecurityManager(const SecurityManager&) = delete;
  SecurityManager& operator=(const SecurityManager&) = delete;

  // Absent until a key exchange has completed.
  std::optional<std::string> sessionKey() const;
  void setSessionKey(std::optional<std::string> sessionKey);
  std::optional<std::string> envelopeKey() const;
  void setEnvelopeKey(std::optional<std::string> envelopeKey);
  // {functionId: {"type", "status", "encrypt"}}; absent until an exchange
  // has completed.
  std::optional<Json> functionModeles() const;
  void setFunctionModeles(std::optional<Json> modules);

  // What the main-gateway signer gives for these fields in this order:
  // {"st", "sv", "sign"}, or nothing when a listed field has no value.
  static std::optional<Json> signWithDict(const Json& dict, const std::vector<std::string>& keys);

  // Starts an exchange; `action` is called at its end while `target` lives.
  void startSecurityWithTarget(std::weak_ptr<const void> target, Action action);
  void receiveRSAPublicKey();
  void loginWithCrypo(const std::string& cipherText);
  void getServerFunctionModelsWithCurrentVersion();

  // 20 random bytes as Base64: 28 characters ending in "=".
  static std::string createEnvelopeKey();

  // 1 without a table or an entry with a "type"; 0 for a disabled
  // function; 3 or 4 for an enciphered one of type 2 or 1.
  int checkTheFunctionModelTypeWithFunName(const std::string& functionId) const;

 private:
  void handleReply(const std::shared_ptr<QZRequestSetup>& setup,
                   const std::optional<Json>& components,
                   const std::optional<NetworkControllerError>& msg);
  void receivedPublicKey(const std::string& keyText);
  void receivedSessionKey(const Json& sessionKeyText);
  void receivedModules(const Json& modules);
  void send(const std::string& functionId, Json params);
  // Tells the target that the exchange has ended.
  void end(const std::optional<NetworkControllerError>& error);
  static NetworkControllerError failure(const std::string& message);

  mutable std::mutex mutex_;
  std::optional<std::string> sessionKey_;
  std::optional<std::string> envelopeKey_;
  std::optional<Json> functionModeles_;
  std::shared_ptr<NetworkController> networkDao_;
  std::weak_ptr<const void> target_;
  Action action_;
};

}  // namespace mirevo

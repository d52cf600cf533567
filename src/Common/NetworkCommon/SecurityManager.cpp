/*
 * Runs the key exchange as a chain of gateway requests, where the functionId of each reply chooses
 * the next step. The loginTalk public key seals a fresh envelope key, which is sent as "security".
 * The DES session key in that reply is deciphered under the envelope key and stored, and
 * "moduleEncrypt" is then requested. Its table is stored before the target's action is told the
 * outcome. A failed reply, an unreadable key or a failed cipher step ends the exchange early
 * through end with an error. The keys and the table sit behind one mutex, so readers on other
 * threads get whole copies.
 */
#include "Common/NetworkCommon/SecurityManager.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "Common/CommonUtilityTable.h"
#include "Common/JsonWriter.h"
#include "Common/NetworkCommon/DES.h"
#include "Common/NetworkCommon/RSA.h"
#include "Common/NetworkCommon/qzapisign_common.h"
#include "Common/codec/Base64.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

SecurityManager& SecurityManager::sharedSecurityManager() {
  return sys::Singleton<SecurityManager>::get();
}

SecurityManager::SecurityManager() {
  // Every reply of the delegate layer is forwarded to handleReply; the callback captures `this`,
  // so it relies on the controller being released with the manager.
  didFinishResponse = [this](NetworkController&, const std::shared_ptr<QZRequestSetup>& setup,
                             const std::optional<Json>& components,
                             const std::optional<NetworkControllerError>& msg) {
    handleReply(setup, components, msg);
  };
}

SecurityManager::~SecurityManager() {
  // The controller's delegate is cleared before the controller is released.
  if (networkDao_) networkDao_->delegate.reset();
  networkDao_.reset();  // drops the request in flight
}

// ---------------------------------------------------------------- state

std::optional<std::string> SecurityManager::sessionKey() const {
  // Each accessor returns a copy taken under the lock, so no caller holds a reference into the
  // guarded state.
  std::lock_guard lock(mutex_);
  return sessionKey_;
}

void SecurityManager::setSessionKey(std::optional<std::string> sessionKey) {
  std::lock_guard lock(mutex_);
  sessionKey_ = std::move(sessionKey);
}

std::optional<std::string> SecurityManager::envelopeKey() const {
  std::lock_guard lock(mutex_);
  return envelopeKey_;
}

void SecurityManager::setEnvelopeKey(std::optional<std::string> envelopeKey) {
  std::lock_guard lock(mutex_);
  envelopeKey_ = std::move(envelopeKey);
}

std::optional<Json> SecurityManager::functionModeles() const {
  std::lock_guard lock(mutex_);
  return functionModeles_;
}

void SecurityManager::setFunctionModeles(std::optional<Json> modules) {
  std::lock_guard lock(mutex_);
  functionModeles_ = std::move(modules);
}

std::optional<Json> SecurityManager::signWithDict(const Json& dict,
                                                  const std::vector<std::string>& keys) {
  return qzapisign_sign(dict, keys);
}

// ---------------------------------------------------------------- the exchange

std::string SecurityManager::createEnvelopeKey() {
  std::array<uint8_t, 20> bytes{};
  size_t filled = 0;
  // getrandom may return fewer bytes than asked, so the loop keeps filling from the offset already
  // reached; EINTR retries and any other error aborts.
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::abort();  // a guessable key would be worse than none
    }
    filled += static_cast<size_t>(got);
  }
  // 20 bytes make 7 Base64 groups of 4, which is 28 characters; since 20 mod 3 is 2, the last one
  // is "=".
  return codec::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SecurityManager::startSecurityWithTarget(std::weak_ptr<const void> target, Action action) {
  // Target and action are stored before the first request so end can reach them from any later
  // reply; a second call replaces both.
  target_ = std::move(target);
  action_ = std::move(action);
  receiveRSAPublicKey();
}

void SecurityManager::send(const std::string& functionId, Json params) {
  // The controller is created on the first send, reused for every later step, and holds this
  // manager only weakly as its delegate.
  if (!networkDao_) networkDao_ = NetworkController::initWithDelegate(weak_from_this());
  auto setup = RequestSetupModel::model();
  setup->functionId = functionId;
  setup->params = std::move(params);
  networkDao_->startGetDataWithRequestSetup(setup);
}

void SecurityManager::receiveRSAPublicKey() { send("loginTalk", Json::object()); }

void SecurityManager::loginWithCrypo(const std::string& cipherText) {
  send("security", Json{{"loginInfo", cipherText}});
}

void SecurityManager::getServerFunctionModelsWithCurrentVersion() {
  send("moduleEncrypt", Json{{"version", "1"}});
}

NetworkControllerError SecurityManager::failure(const std::string& message) {
  return {{kSecurityErrorDomain, 0, message}};
}

void SecurityManager::end(const std::optional<NetworkControllerError>& error) {
  // The action is copied before the call, so it stays alive even if it starts a new exchange that
  // replaces action_.
  const auto action = action_;
  if (action && !target_.expired()) action(error);
}

void SecurityManager::handleReply(const std::shared_ptr<QZRequestSetup>& setup,
                                  const std::optional<Json>& components,
                                  const std::optional<NetworkControllerError>& msg) {
  if (msg) {
    end(msg);
    return;
  }
  // A missing reply reads as an empty object, so each lookup below finds nothing instead of
  // failing.
  const Json reply = components.value_or(Json::object());
  // The reply is routed by the functionId of the request that produced it, not by anything in the
  // reply.
  if (setup->functionId == "loginTalk") {
    const Json& pubKey = valueForKey(reply, "pubKey");
    // Without a key the exchange stops; nobody is told.
    if (commonUtilityTable.hasContent(pubKey) && pubKey.is_string()) receivedPublicKey(pubKey.get<std::string>());
  } else if (setup->functionId == "security") {
    receivedSessionKey(valueForKey(reply, "sessionKey"));
  } else if (setup->functionId == "moduleEncrypt") {
    receivedModules(valueForKey(reply, "modules"));
  }
}

void SecurityManager::receivedPublicKey(const std::string& keyText) {
  auto& rsa = RSA::sharedRSA();
  const auto key = rsa.addPeerPublicKey(kPeerKeyTag, keyText);
  if (!key) {
    end(failure("the gateway's public key cannot be read"));
    return;
  }
  const std::string envelopeKeyText = createEnvelopeKey();
  // The envelope key is stored before it is sent, because receivedSessionKey needs it to decipher
  // the next reply.
  setEnvelopeKey(envelopeKeyText);
  const std::string envelope = JsonWriter::write(Json{{"envelopeKey", envelopeKeyText}});
  const auto cipher = RSA::encrypt1(envelope, *key);
  // The gateway key is removed before the result is checked, so the tag is freed on both the
  // success and the failure path.
  rsa.removePeerPublicKey(kPeerKeyTag);
  if (!cipher.ok()) {
    end(failure(cipher.error().message));
    return;
  }
  loginWithCrypo(cipher.value());
}

void SecurityManager::receivedSessionKey(const Json& sessionKeyText) {
  const auto envelope = envelopeKey();
  if (!sessionKeyText.is_string() || !envelope) {
    end(failure("the gateway sent no session key"));
    return;
  }
  auto plain = DES::doCipher(sessionKeyText.get<std::string>(), *envelope, DES::kDecrypt);
  if (!plain.ok()) {
    // A key that does not decipher would encipher nothing the gateway reads.
    end(failure("the session key cannot be deciphered"));
    return;
  }
  // The module request is sent only after the session key is stored.
  setSessionKey(std::move(plain).value());
  getServerFunctionModelsWithCurrentVersion();
}

void SecurityManager::receivedModules(const Json& modules) {
  // An empty or missing table keeps the previous one, and the exchange still ends without an
  // error.
  if (commonUtilityTable.hasContent(modules)) setFunctionModeles(modules);
  end(std::nullopt);
}

// {"type":2,"status":0,"encrypt":true} gives 3 whatever the status,
// {"type":1,"status":0,"encrypt":false} gives 0, and an entry without "type" gives 1.
int SecurityManager::checkTheFunctionModelTypeWithFunName(const std::string& functionId) const {
  const auto table = functionModeles();
  if (!table || functionId.empty()) return 1;
  const Json& entry = valueForKey(*table, functionId);
  const Json& type = valueForKey(entry, "type");
  if (type.is_null()) return 1;
  const int enabled = integerOfValue(valueForKey(entry, "status")) != 0 ? 1 : 0;
  if (!boolOfValue(valueForKey(entry, "encrypt"))) return enabled;
  switch (integerOfValue(type)) {
    case 2:
      return 3;
    case 1:
      return 4;
    // Types other than 1 and 2 fall back to the status result even when "encrypt" is set.
    default:
      return enabled;
  }
}

}  // namespace mirevo

/*
 * Provides test helpers for the login library: byte builders, builders for reply messages laid out
 * like the server's, a scripted HTTP client, the application's host description, and a recorder of
 * delegate calls. errorBlock, captchaBlock and tokenBlock produce field values, which
 * ReplyMessage::field wraps in a 2-byte type and 2-byte length. ReplyMessage::bytes then finishes
 * the message by writing its total length at the front. LoginEvents is attached to a client for
 * nine delegate roles and turns each call into a short text that tests wait for on the main run
 * loop. loginMessageCipher hands the log check the means to decipher login messages.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginTLVInfo.h"
#include "loginlib/VQLoginTea.h"
#include "tests/loginlib/PasswordLoginState.h"
#include "tests/support/LogRecorder.h"
#include "platform/sys/HttpClient.h"

namespace mirevo::testing {

// Each int is cast to uint8_t, so only its low 8 bits are kept: 0xFE stays 0xFE, and -1 becomes
// 0xFF.
inline VQLoginBytes bytesOf(std::initializer_list<int> values) {
  VQLoginBytes out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Copies the text's bytes as they are, with no terminator. Multi-byte UTF-8 text keeps all its
// bytes, so 北京 gives 6 bytes.
inline VQLoginBytes bytesOf(std::string_view text) { return VQLoginBytes(text.begin(), text.end()); }

inline VQLoginBytes joined(std::initializer_list<VQLoginBytes> parts) {
  // Concatenates the parts in the order given; an empty part adds nothing.
  VQLoginBytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The login messages' cipher as a reader of the log would undo it: a request
// carries its key in front of the cipher text, and its reply is enciphered
// under the same key.
inline CarriedKeyCipher loginMessageCipher() {
  // The key length tells the reader how many leading bytes of a request to take as its key. The
  // function deciphers the given bytes with that key.
  return {VQLoginRequestCryptor::kKeyLength, [](std::string_view cipher, std::string_view key) {
            // The output buffer starts as large as the cipher text. length is passed in as that
            // capacity and comes back as the plain length.
            std::string plain(cipher.size(), '\0');
            auto length = static_cast<uint32_t>(plain.size());
            if (!tea_decrypt_message(reinterpret_cast<const uint8_t*>(cipher.data()),
                                     static_cast<uint32_t>(cipher.size()),
                                     reinterpret_cast<const uint8_t*>(key.data()),
                                     reinterpret_cast<uint8_t*>(plain.data()), &length)) {
              // On failure it returns an empty optional instead of a partial text.
              return std::optional<std::string>();
            }
            // Trims the buffer to the length tea_decrypt_message reported.
            plain.resize(length);
            return std::optional<std::string>(std::move(plain));
          }};
}

// The blocks inside reply fields, laid out as the server writes them: every
// text and byte run after its 2-byte length.
inline void pushText16(VQLoginByteBuffer& buffer, std::string_view text) {
  // Writes the byte length first as a signed 2-byte value, then the bytes with no terminator, so
  // "k9" takes 4 bytes.
  buffer.pushInt16(static_cast<int16_t>(text.size()));
  buffer.pushString(text);
}

// The error field (0x3): version, code, a text for the log, a text for the user.
inline VQLoginBytes errorBlock(int16_t version, int16_t code, std::string_view internal, std::string_view user) {
  // Lays out two 2-byte numbers and then two length-prefixed texts. errorBlock(1, 77, "abc",
  // "sixsix") is 2+2+(2+3)+(2+6) = 17 bytes, the size the decoder test relies on.
  VQLoginByteBuffer b;
  b.pushInt16(version);
  b.pushInt16(code);
  pushText16(b, internal);
  pushText16(b, user);
  return b.getBuffer();
}

// The error field as most replies carry it: only the text for the user.
inline VQLoginBytes userMessage(std::string_view user) { return errorBlock(0, 0, "", user); }

// The captcha field (0xf): the captcha's key and its picture.
inline VQLoginBytes captchaBlock(std::string_view key, const VQLoginBytes& picture) {
  // Writes the key as a length-prefixed text, then the picture's 2-byte length and bytes. A key of
  // "k9" with a 3-byte picture gives 9 bytes.
  VQLoginByteBuffer b;
  pushText16(b, key);
  b.pushInt16(static_cast<int16_t>(picture.size()));
  b.pushData(picture);
  return b.getBuffer();
}

// The WeChat/QQ token field (0x1d).
inline VQLoginBytes tokenBlock(std::string_view accessToken, int32_t expireTime, std::string_view refreshToken,
                               std::string_view openID, std::string_view scope, int8_t ntype) {
  // Writes four texts with a 4-byte expire time after the first, then a single type byte. The
  // decoder reads that final byte into unionType.
  VQLoginByteBuffer b;
  pushText16(b, accessToken);
  b.pushInt32(expireTime);
  pushText16(b, refreshToken);
  pushText16(b, openID);
  pushText16(b, scope);
  b.pushByte(static_cast<uint8_t>(ntype));
  return b.getBuffer();
}

// Builds reply messages the way the server lays them out.
class ReplyMessage {
 public:
  // Writes the 31-byte header that requests also use. It holds a 2-byte length placeholder, 12
  // zero bytes, the 4-byte seq, 4 zero bytes, commands 2 and 6, appID 121, header version 273, and
  // the status byte. Defaults give status 0 and seq 0.
  explicit ReplyMessage(uint8_t status = 0, int32_t seq = 0) {
    buffer_.pushInt16(0);
    buffer_.pushInt64(0);
    buffer_.pushInt32(0);
    buffer_.pushInt32(seq);
    buffer_.pushInt32(0);
    buffer_.pushInt16(2);
    buffer_.pushInt16(6);
    buffer_.pushInt16(121);
    buffer_.pushInt16(273);
    buffer_.pushByte(status);
  }
  // Appends one field as type, 2-byte length and value. Each call adds to the end, so calls chain
  // in message order.
  ReplyMessage& field(int16_t type, const VQLoginBytes& value) {
    buffer_.pushInt16(type);
    buffer_.pushInt16(static_cast<int16_t>(value.size()));
    buffer_.pushData(value);
    return *this;
  }
  ReplyMessage& field(int16_t type, std::string_view value) { return field(type, bytesOf(value)); }
  // Appends bytes with no type or length. Tests use it for hand-laid fields whose length field
  // should disagree with their content.
  ReplyMessage& raw(const VQLoginBytes& bytes) {
    buffer_.pushData(bytes);
    return *this;
  }
  // Works on a copy, so the builder stays open for more fields and bytes() can be called again.
  // The copy's 2-byte placeholder is filled with the full length, header included; a bare header
  // gives 31.
  VQLoginBytes bytes() const {
    VQLoginByteBuffer copy = buffer_;
    copy.replaceWithInt16(static_cast<int16_t>(copy.getLength()), 0);
    return copy.getBuffer();
  }

 private:
  VQLoginByteBuffer buffer_;
};

// An HTTP client whose synchronous answers the test scripts; it records
// every request. Asynchronous requests are not used by the login library.
class ScriptedHttpClient : public sys::HttpClient {
 public:
  using Responder = std::function<sys::HttpResult(const sys::HttpRequest&)>;

  // Replaces the responder under the lock. Later requests use the new one, while a request already
  // past the lock keeps the old copy.
  void respond(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
  }
  std::vector<sys::HttpRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  size_t requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }

  // Asynchronous sends return id 0 and never call the completion.
  sys::HttpRequestId send(sys::HttpRequest, Completion) override { return 0; }
  void cancel(sys::HttpRequestId) override {}
  // The request is recorded and the responder copied under the lock, but the responder is called
  // outside it. A responder may therefore call requests() or respond() without deadlocking on the
  // non-recursive mutex.
  sys::HttpResult sendSync(const sys::HttpRequest& request) override {
    Responder responder;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      responder = responder_;
    }
    // Without a responder, every request fails as an HTTP connection failure. The request is still
    // recorded first.
    if (!responder) return sys::Error{sys::kHttpErrorDomain, sys::kHttpConnectionFailure, "no responder"};
    return responder(request);
  }
  std::vector<std::string> sessionCookies() const override { return {}; }
  void clearSessionCookies() override {}
  void clearCache() override {}
  void setDefaultUserAgent(std::string) override {}

 private:
  // mutable so the const accessors can lock it.
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<sys::HttpRequest> requests_;
};

// Only status and body are set; the HttpResponse's other members keep their defaults.
inline sys::HttpResult okBody(std::string body) {
  sys::HttpResponse response;
  response.status = 200;
  response.body = std::move(body);
  return response;
}

}  // namespace mirevo::testing

#include <memory>
#include <sstream>

#include "loginlib/VQLoginClientService.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"

namespace mirevo::testing {

// The host description the application gives.
inline VQLoginCustomInfo applicationCustomInfo() {
  // Uses the same host values as passwordLoginState except for the uuid and the missing network
  // type. The appID of 121 is what the shared-service test expects to survive.
  VQLoginCustomInfo info;
  info.appID = 121;
  info.clientType = "apple";
  info.clientOSVersion = "8.1";
  info.appClientVer = "1.0.0";
  info.screen = "640*1136";
  info.appName = "Mirevo";
  info.area = "北京";
  info.uuid = "run-uuid";
  return info;
}

// Records what the login client tells its delegates, in order, as short
// texts ("success", "failed:6:message", "error:-102", ...). Every call must
// arrive on the main thread; one that does not is recorded as "off-main".
class LoginEvents : public VQLoginVerificationProtocol,
                    public VQLoginRefreshTGTProtocol,
                    public VQLoginRefreshAuthCodeProtocol,
                    public VQLoginGetMessagePasswordProtocol,
                    public VQLoginRegisterPhoneProtocol,
                    public VQLoginJumpTokenProtocol,
                    public VQLoginWXLoginProtocol,
                    public VQLoginQZWXLoginProtocol,
                    public VQLoginNeedAuthCodeProtocol {
 public:
  // One recorder serves as all nine delegates, and each setter receives the same shared pointer.
  static std::shared_ptr<LoginEvents> attachTo(VQLoginClientService& client) {
    auto events = std::make_shared<LoginEvents>();
    client.setVerificationDelegate(events);
    client.setRefreshTGTDelegate(events);
    client.setRefreshAuthCodeDelegate(events);
    client.setGetMessagePasswordDelegate(events);
    client.setRegisterPhoneDelegate(events);
    client.setJumpTokenDelegate(events);
    client.setWxLoginDelegate(events);
    client.setQzwxLoginDelegate(events);
    client.setNeedAuthCodeDeleage(events);
    return events;
  }

  // Event texts in arrival order. Each event adds exactly one entry, so counts stay comparable
  // across delegate kinds.
  std::vector<std::string> list;
  // Set only by showVerificationPicData. The captcha test sends lastKey back with its next answer.
  VQLoginBytes lastPicture;
  std::string lastKey;

  // Runs the main loop until `count` events have arrived (or a generous 30 s pass).
  bool waitFor(size_t count) {
    // Running the main loop is what lets events posted to the main thread arrive during the wait.
    // It returns false if the count is not reached in 30 seconds. Since it compares with >=,
    // counts are totals since attachTo.
    return sys::RunLoop::main().runUntil([&] { return list.size() >= count; }, sys::Seconds(30));
  }
  // Returns an empty text when nothing has arrived yet.
  std::string last() const { return list.empty() ? std::string() : list.back(); }

  void onVerificationSuccess() override { add("success"); }
  void onVerificationFailed(int32_t code, const std::string& message) override { add(failed(code, message)); }
  void onVerificationError(const sys::Error& error) override { add(errorText(error)); }
  void showVerificationPicData(const VQLoginBytes& picture, const std::string& key) override {
    lastPicture = picture;
    lastKey = key;
    add("picture:" + key);
  }
  void verificaitonRequestAuthCodeTooFast(const std::string& message) override { add("too-fast:" + message); }
  void verificationLimitTime(int32_t limit, const std::string& message) override {
    add("limit:" + std::to_string(limit) + ":" + message);
  }
  void onRefreshTGTSuccess() override { add("refresh-success"); }
  void onRefreshTGTFailed(int32_t code, const std::string& message) override { add("refresh-" + failed(code, message)); }
  void onRefreshTGTError(const sys::Error& error) override { add("refresh-" + errorText(error)); }
  void onRefreshAuthCodeSuccessWithEncryptKey(const std::string& key, const VQLoginBytes&) override {
    add("captcha:" + key);
  }
  void onRefreshAuthCodeFailed(int32_t code, const std::string& message) override { add("captcha-" + failed(code, message)); }
  void onRefreshAuthCodeError(const sys::Error& error) override { add("captcha-" + errorText(error)); }
  void refreshRequestAuthCodeTooFast(const std::string& message) override { add("captcha-too-fast:" + message); }
  void onGetMessagePasswordSuccessWithExpireTime(int32_t expire) override { add("sms:" + std::to_string(expire)); }
  void onGetMessagePasswordLimitTime(int32_t limit, const std::string& message) override {
    add("sms-limit:" + std::to_string(limit) + ":" + message);
  }
  void onGetMessagePasswordFailed(int32_t code, const std::string& message) override { add("sms-" + failed(code, message)); }
  void onGetMessagePasswordError(const sys::Error& error) override { add("sms-" + errorText(error)); }
  void onRegisterPhoneSuccess() override { add("register-success"); }
  void onRegisterPhoneFailed(int32_t code, const std::string& message) override { add("register-" + failed(code, message)); }
  void onRegisterPhoneError(const sys::Error& error) override { add("register-" + errorText(error)); }
  void onJumpTokenSuccess(const std::string& token, const std::string& url) override { add("jump:" + token + ":" + url); }
  void onJumpTokenFailed(int32_t code, const std::string& message) override { add("jump-" + failed(code, message)); }
  void onJumpTokenError(const sys::Error& error) override { add("jump-" + errorText(error)); }
  void onWXLoginSuccess(const std::string& userInfo, int32_t type) override {
    add("wx-success:" + userInfo + ":" + std::to_string(type));
  }
  void onWXLoginFailed(int32_t code, const std::string& message) override { add("wx-" + failed(code, message)); }
  void onWXLoginError(const sys::Error& error) override { add("wx-" + errorText(error)); }
  void onQZWXLoginSuccess() override { add("qzwx-success"); }
  void onQZWXLoginFailed(int32_t code, const std::string& message) override { add("qzwx-" + failed(code, message)); }
  void onQZWXLoginError(const sys::Error& error) override { add("qzwx-" + errorText(error)); }
  void onQZWXJumpBind(const std::string& token, const std::string& url) override { add("qzwx-bind:" + token + ":" + url); }
  void onNeedAuthCodeSuccessWithEncryptKey(const std::string& key, const VQLoginBytes&) override {
    add("need-captcha:" + key);
  }
  void onNeedAuthCodeFailed(int32_t code, const std::string& message) override { add("need-" + failed(code, message)); }
  void onNeedAuthCodeError(const sys::Error& error) override { add("need-" + errorText(error)); }

 private:
  // An empty message still leaves the trailing colon, giving "failed:6:" for status 6.
  static std::string failed(int32_t code, const std::string& message) {
    return "failed:" + std::to_string(code) + ":" + message;
  }
  static std::string errorText(const sys::Error& error) {
    // Any domain other than VQLogin_applogin adds ":wrong-domain", which the failure test searches
    // for.
    return "error:" + std::to_string(error.code) + (error.domain == "VQLogin_applogin" ? "" : ":wrong-domain");
  }
  void add(std::string event) {
    // A call off the main thread is recorded as "off-main", so it still counts toward waitFor but
    // fails any text check.
    list.push_back(sys::RunLoop::main().isMainThread() ? std::move(event) : "off-main");
  }
};

}  // namespace mirevo::testing

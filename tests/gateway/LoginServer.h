#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Json.h"
#include "tests/gateway/CallRecorder.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"

namespace mirevo::testing {

// One login message as the server read it: the 31-byte header and the
// type-length-value fields that follow it, with whatever was wrong with it.
struct LoginMessage {
  std::string path;
  bool enciphered = false;
  std::string key;  // the per-request key sent in front of an enciphered request
  std::string rawBody;
  size_t length = 0;

  int16_t len = 0;
  int64_t uid = 0;
  int32_t partion = 0;
  int32_t seq = 0;
  int32_t clientIP = 0;
  int16_t mainCmd = 0;
  int16_t subCmd = 0;
  int16_t appID = 0;
  int16_t version = 0;
  uint8_t status = 0;

  std::vector<std::pair<int16_t, std::string>> fields;  // in the order sent, raw values
  std::vector<std::string> problems;

  int serviceType() const { return mainCmd * 16 + subCmd; }
  std::vector<int16_t> fieldTypes() const;
  std::optional<std::string> field(int16_t type) const;

  // Parts of the fields the server looks at (empty when the field is absent).
  std::string account() const;      // 0x2
  std::string password() const;     // 0x2
  std::string pin() const;          // 0x10
  std::string a2() const;           // 0xa
  std::string captchaKey() const;   // 0x12
  std::string captchaAnswer() const;  // 0x12 (empty when asking for a new picture)
  bool captchaRefresh() const;      // 0x12
  int32_t elapsedTime() const;      // 0x13
  int replyCode() const;            // 0x13 (-1 when absent)
  int reportType() const;           // 0x14 (-1 when absent)
  std::string reportAccount() const;  // 0x18
  std::string phoneNumber() const;  // 0x19
  std::string messagePwd() const;   // 0x1a
  std::string guid() const;         // 0x4, after the 20 digits
  std::string clientType() const;   // 0x8
};

// A reply the next exchange of a service type gets instead of the usual one.
struct LoginScript {
  std::optional<uint8_t> status;      // the status to answer, with `errorMessage`
  std::string errorMessage;
  bool wrongSeq = false;              // answer with another sequence number
  bool emptyBody = false;             // answer 200 with no body
  std::optional<std::string> rawBody; // answer this text as it stands
  std::chrono::milliseconds delay{0}; // hold the answer this long
  // Runs on the server thread before the answer goes: a test holds the
  // answer there (a `ReplyGate`'s waiter) until it lets it go.
  std::function<void()> hold;
  bool held = false;                  // keep the answer on the wire until `releaseHeld()`
  // Extra fields appended to the reply: type and raw value.
  std::vector<std::pair<int16_t, std::string>> extraFields;
};

// The loopback login server: the peer of the login library. It takes the
// Base64 bodies posted to "/applogin_v2" (enciphered under the key sent in
// front), "/login_report" and "/online_report" (plain), checks the header,
// the sequence number and each command's fields, and answers like the real
// server: password login with and without a picture captcha, ticket
// refresh, the SMS and phone-binding commands, logout, and errors. It serves
// HTTPS with a certificate of its own (see caFile()).
class LoginServer {
 public:
  static constexpr const char* kLoginPath = "/applogin_v2";
  static constexpr const char* kLoginReportPath = "/login_report";
  static constexpr const char* kOnlineReportPath = "/online_report";
  static constexpr const char* kCaptchaAnswer = "ab12";
  static constexpr const char* kSmsCode = "246810";

  LoginServer();
  ~LoginServer();
  LoginServer(const LoginServer&) = delete;
  LoginServer& operator=(const LoginServer&) = delete;

  // Points this process's login settings (login host, monitoring host, and
  // the HTTP client's trusted certificate) at this server.
  // The settings that point the client here, and their use.
  Fields settings() const;
  void useAsLoginServer() const;
  std::string baseUrl() const;
  const std::string& caFile() const;
  void stop();

  void addAccount(const std::string& account, const std::string& password, const std::string& pin);
  // Password logins must carry a right captcha answer.
  void requireCaptcha(bool required);
  void setTicketIntervals(int32_t refreshSeconds, int32_t expiredSeconds);
  // The A2 ticket the server holds for a pin (a refresh must present it).
  std::string ticketFor(const std::string& pin) const;
  void issueTicket(const std::string& pin, const std::string& a2);
  // A new client is coming: its messages carry a sequence number of their own.
  void acceptNewSequence();
  // What a restarted server must remember: its accounts and the tickets it
  // holds (and how many it has issued, so later ones still differ), as
  // JSON; `restoreSessions` takes such a record back.
  Json sessions() const;
  void restoreSessions(const Json& saved);
  // Called, on a server thread and outside the server's lock, after a
  // command changed the accounts or tickets.
  void setSessionsListener(std::function<void()> listener);
  // The next exchange of that service type is answered by the script.
  void script(int serviceType, LoginScript script);
  // Lets every answer a script holds go; `heldReplies` counts those waiting.
  void releaseHeld() { holds_.release(kHeldByScript); }
  size_t heldReplies() const { return holds_.waiting(kHeldByScript); }

  std::vector<LoginMessage> messages() const;
  std::vector<LoginMessage> messages(std::string_view path) const;
  std::vector<std::string> problems() const;
  bool waitForMessages(std::string_view path, size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  std::set<std::string> loggedOutPins() const;
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { messages_.setBound(bound); }

 private:
  static constexpr const char* kHeldByScript = "held by a script";

  Reply answer(const RecordedRequest& request, bool enciphered);
  std::string replyFor(LoginMessage& message);

  struct Tls;
  std::unique_ptr<Tls> tls_;
  std::string caFile_;
  std::unique_ptr<LoopbackServer> server_;
  ReplyHolds holds_;

  mutable std::mutex mutex_;
  CallRecorder<LoginMessage, &LoginMessage::path> messages_;
  std::optional<int32_t> firstSeq_;
  std::map<std::string, std::pair<std::string, std::string>> accounts_;  // account -> (password, pin)
  std::map<std::string, std::string> tickets_;                           // pin -> A2
  std::set<std::string> captchaKeys_;
  std::set<std::string> loggedOut_;
  std::map<int, std::deque<LoginScript>> scripts_;
  bool captchaRequired_ = false;
  int32_t refreshInterval_ = 3600;
  int32_t expiredInterval_ = 86400;
  int ticketSerial_ = 0;
  uint64_t sessionsVersion_ = 0;  // moves on with every change of accounts or tickets
  std::function<void()> sessionsListener_;
  int captchaSerial_ = 0;
};

}  // namespace mirevo::testing

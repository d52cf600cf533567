#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Json.h"
#include "tests/gateway/CallRecorder.h"
#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {

// One query as the push service understood it.
struct PushCall {
  RecordedRequest raw;
  std::optional<Json> body;  // the JSON object, when it parses
  std::string operation;     // its "o"
  std::vector<std::string> problems;

  std::optional<std::string> value(std::string_view key) const;  // a text member
};

// The loopback push-registration service: takes the JSON POSTs to
// "/ios/query", records them and answers "success" as plain text unless told
// otherwise per operation (another text, a status, a delay).
class PushServer {
 public:
  static constexpr const char* kPath = "/ios/query";

  PushServer();
  ~PushServer();
  PushServer(const PushServer&) = delete;
  PushServer& operator=(const PushServer&) = delete;

  // The setting that points the client's push service at this server.
  Fields settings() const;
  void useAsPushService() const { useSettings(settings()); }
  std::string baseUrl() const;

  // Answers operation `o` with this reply from now on.
  void answer(const std::string& operation, Reply reply);
  void answerText(const std::string& operation, const std::string& text, int status = 200);

  std::vector<PushCall> calls() const;
  std::vector<PushCall> calls(std::string_view operation) const;
  bool waitForCalls(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  void clearCalls();
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { calls_.setBound(bound); }

  static PushCall understand(const RecordedRequest& request);

  void stop() { server_.stop(); }

 private:
  Reply serve(const RecordedRequest& request);

  LoopbackServer server_;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  CallRecorder<PushCall> calls_;
};

}  // namespace mirevo::testing

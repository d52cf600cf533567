#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Json.h"
#include "tests/gateway/CallRecorder.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"

namespace mirevo::testing {

// One upload as the collector understood it.
struct CollectorUpload {
  RecordedRequest raw;
  // The form fields in the order sent, values decoded from GB 18030 to UTF-8.
  Fields fields;
  // The field `v` read as JSON, when it parses.
  std::optional<Json> v;
  // What is wrong with the upload: a field missing or sent twice, a body
  // that is not pure ASCII, a `v` that is not {"data": [...]}.
  std::vector<std::string> problems;

  std::optional<std::string> field(std::string_view name) const;
  // The records of `v`, in the order sent (empty when `v` is unusable).
  std::vector<Json> records() const;
};

// The loopback usage-statistics collector: takes the form POST to
// "/log.gif" and records what it received. It accepts (200) by default and
// can answer with another status or hold its answer on demand.
class StatsCollectorServer {
 public:
  static constexpr const char* kPath = "/log.gif";

  StatsCollectorServer();
  ~StatsCollectorServer();
  StatsCollectorServer(const StatsCollectorServer&) = delete;
  StatsCollectorServer& operator=(const StatsCollectorServer&) = delete;

  // The setting that points the client's collector at this server.
  Fields settings() const;
  void useAsCollector() const { useSettings(settings()); }
  // The base address (scheme, host and port) the client appends "/log.gif" to.
  std::string baseUrl() const;

  void accept();
  // Every later upload is answered with this status.
  void failWithStatus(int status);
  // Every later upload is answered only after `delay` (past the client's
  // time-out, the upload times out); the status is kept.
  void stall(std::chrono::milliseconds delay);
  // Keeps the answer of every later upload (taken and recorded when it
  // arrives) on the wire until `release`; `waitingUploads` counts those
  // held now.
  void hold() { holds_.hold(kPath); }
  void release() { holds_.release(kPath); }
  size_t waitingUploads() const { return holds_.waiting(kPath); }

  std::vector<CollectorUpload> uploads() const;
  size_t uploadCount() const;
  bool waitForUploads(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  void clearUploads();
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { uploads_.setBound(bound); }

  // How the collector reads one request.
  static CollectorUpload understand(const RecordedRequest& request);

  void stop() {
    holds_.releaseAll();
    server_.stop();
  }

 private:
  Reply serve(const RecordedRequest& request);

  LoopbackServer server_;
  mutable std::mutex mutex_;
  int status_ = 200;
  std::chrono::milliseconds delay_{0};
  CallRecorder<CollectorUpload, nullptr> uploads_;
  ReplyHolds holds_;
};

}  // namespace mirevo::testing
